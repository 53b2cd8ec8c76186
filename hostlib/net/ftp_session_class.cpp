#include "hostlib/net/ftp_session_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/player/player_host.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace lumox {
namespace {

// While a transfer runs its handlers the object is busy: should the engine end inside one (a
// Lumox_Quit), the destroy that comes then only marks the object, and the transfer frees it on
// its way out, touching nothing of the engine.
struct FtpObject {
    explicit FtpObject(FtpTarget target) : session(std::move(target)) {}
    FtpSession session;
    Value self;
    Value onDownload;
    Value onUpload;
    int busy = 0;
    bool orphaned = false;
};

FtpObject& O(MethodCall& c) { return c.self<FtpObject>(); }
FtpSession& S(MethodCall& c) { return O(c).session; }

void Connect(MethodCall& c) { c.result = Value::Boolean(S(c).connect()); }
void Close(MethodCall& c) { S(c).close(); }

template <bool (FtpSession::*Operation)(const std::string&)>
void PathOperation(MethodCall& c) {
    const auto path = c.ansi(1);
    c.result = Value::Boolean(path && (S(c).*Operation)(*path));
}

void Rename(MethodCall& c) {
    const auto from = c.ansi(1);
    const auto to = c.ansi(2);
    c.result = Value::Boolean(from && to && S(c).rename(*from, *to));
}

void GetFileInfo(MethodCall& c) {
    c.result = Value::Null();
    const auto path = c.ansi(1);
    if (!path) return;
    const auto info = S(c).fileInfo(*path);
    if (!info) return;
    ScriptObject* object = NewObject(c.engine);
    ObjectPut(c.engine, object, Intern(c.engine, "size"), Value::Integer(info->size));
    ObjectPut(c.engine, object, Intern(c.engine, "modifiedDate"), Value::Number(info->modified));
    c.result = Value::Object(object);
}

Value NameArray(Engine& engine, const std::vector<std::string>& names) {
    ArrayRecord* array = NewArray(engine);
    for (std::size_t i = 0; i < names.size(); ++i) ArrayPut(engine, array, i, StringFromAnsi(engine, names[i]));
    return Value::Array(array);
}

void List(MethodCall& c) {
    const FtpListing listing = S(c).list();
    ScriptObject* object = NewObject(c.engine);
    c.result = Value::Object(object);
    ObjectPut(c.engine, object, Intern(c.engine, "files"), NameArray(c.engine, listing.files));
    ObjectPut(c.engine, object, Intern(c.engine, "folders"), NameArray(c.engine, listing.folders));
}

// The progress of a transfer as the handler sees it: the percentage as a decimal string, "100"
// when the size is unknown; its result, as a boolean, says whether to go on.
FtpSession::Progress HandlerProgress(Engine& engine, const Value& self, const Value& handler, bool& engineEnded) {
    if (handler.tag != TAG_FUNCTION) return {};
    return [&engine, self, handler, &engineEnded](std::int64_t done, std::int64_t total) {
        const std::string percent = total > 0 ? std::to_string(done * 100 / total) : "100";
        bool go = true;
        const EventOutcome outcome = RunPlayerEvent(engine, [&] {
            const Value cells[2] = {Value::Integer(1), StringFromAnsi(engine, percent)};
            const int ran = CallValue(engine, &self, handler, 2, cells);
            if (ran != 0) go = ToBoolean(engine.lastResult);
            return ran;
        });
        if (outcome == EventOutcome::EngineEnded) engineEnded = true;
        return go && !engineEnded;
    };
}

template <bool (FtpSession::*Transfer)(const std::string&, const std::string&, const FtpSession::Progress&),
          Value FtpObject::*Handler>
void TransferMember(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto remote = c.ansi(1);
    const auto local = c.ansi(2);
    if (!remote || !local) return;
    Value& result = c.result;
    FtpObject& object = O(c);
    bool engineEnded = false;
    const auto progress = HandlerProgress(c.engine, object.self, object.*Handler, engineEnded);
    ++object.busy;
    const bool done = (object.session.*Transfer)(*remote, *local, progress);
    --object.busy;
    if (object.orphaned) {
        if (object.busy == 0) delete &object;
        return;
    }
    // After a Lumox_Quit inside a handler nothing of the engine is touched.
    if (!engineEnded) result = Value::Boolean(done);
}

void CurrentDir(PropertyCall& c) {
    if (const auto dir = c.self<FtpObject>().session.currentDir()) c.cell = StringFromAnsi(c.engine, *dir);
    else c.cell = Value::Undefined();
}
void SetCurrentDir(PropertyCall& c) {
    if (c.cell.tag == TAG_STRING) c.self<FtpObject>().session.setCurrentDir(StringToAnsi(c.cell));
}

template <Value FtpObject::*Handler>
void GetHandler(PropertyCall& c) {
    c.cell = c.self<FtpObject>().*Handler;
}
// A function is kept; any other value clears the handler.
template <Value FtpObject::*Handler>
void SetHandler(PropertyCall& c) {
    c.self<FtpObject>().*Handler = c.cell.tag == TAG_FUNCTION ? c.cell : Value::Undefined();
}

void Destroy(NativeClass*, void* instance) {
    auto* object = static_cast<FtpObject*>(instance);
    if (object != nullptr && object->busy > 0) {
        object->orphaned = true;
        return;
    }
    delete object;
}
void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto* object = static_cast<FtpObject*>(instance);
    MarkValue(engine, object->onDownload);
    MarkValue(engine, object->onUpload);
}

constexpr std::array kMembers{
    Method("connect", Connect),
    Method("createDir", PathOperation<&FtpSession::createDir>),
    Method("removeDir", PathOperation<&FtpSession::removeDir>),
    Method("deleteFile", PathOperation<&FtpSession::deleteFile>),
    Method("rename", Rename),
    Method("close", Close),
    Method("getFileInfo", GetFileInfo),
    Method("list", List),
    Method("download", TransferMember<&FtpSession::download, &FtpObject::onDownload>),
    Method("upload", TransferMember<&FtpSession::upload, &FtpObject::onUpload>),
    Property("currentDir", CurrentDir, SetCurrentDir),
    Property("onDownload", GetHandler<&FtpObject::onDownload>, SetHandler<&FtpObject::onDownload>),
    Property("onUpload", GetHandler<&FtpObject::onUpload>, SetHandler<&FtpObject::onUpload>),
};

constexpr ClassDefinition kFtpSession{
    .name = "_InetFtp_",
    .text = "[object Inet.Ftp]",
    .members = kMembers,
    .use = ClassObjectUse::None,
    .destroy = Destroy,
    .mark = Mark,
};

// The server text without a scheme prefix: everything up to and with "://" or ":\\" (or ":\")
// goes.
std::string WithoutPrefix(const std::string& server) {
    for (const char* mark : {"://", ":\\\\", ":\\"}) {
        if (const auto at = server.find(mark); at != std::string::npos) return server.substr(at + std::strlen(mark));
    }
    return server;
}

} // namespace

void RegisterFtpSessionClass(Engine& engine) { BindClass(engine, kFtpSession); }

void InetOpenFtp(MethodCall& c) {
    c.result = Value::Null();
    const auto server = c.ansi(1);
    if (!server) return;
    FtpTarget target;
    target.server = WithoutPrefix(*server);
    if (const auto port = c.integer(2)) {
        target.port = static_cast<INTERNET_PORT>(*port);
        const auto user = c.ansi(3);
        const auto password = c.ansi(4);
        if (user && password) {
            target.user = *user;
            target.password = *password;
            if (const Value* passive = c.arg(5)) target.passive = ToBoolean(*passive);
        }
    }
    if (const auto proxy = c.ansi(6)) {
        target.proxy = *proxy;
        const auto proxyUser = c.ansi(7);
        const auto proxyPassword = c.ansi(8);
        if (proxyUser && proxyPassword) {
            target.proxyUser = *proxyUser;
            target.proxyPassword = *proxyPassword;
        }
    }
    auto object = std::make_unique<FtpObject>(std::move(target));
    if (!object->session.ready()) return;
    FtpObject* instance = object.release();
    c.result = WrapNew(c.engine, kFtpSession, instance);
    if (c.result.tag == TAG_NATIVE) instance->self = c.result;
}

const FtpTarget* FtpTargetOf(const Value& value) {
    const auto* object = InstanceOf<FtpObject>(value, kFtpSession);
    return object != nullptr ? &object->session.target() : nullptr;
}

} // namespace lumox
