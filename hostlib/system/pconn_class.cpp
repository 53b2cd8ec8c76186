// Members answer their failure value (false or undefined) and never raise a script error. Texts
// cross as ANSI in the system code page.
#include "hostlib/system/pconn_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/system/copy_data_block.h"
#include "hostlib/system/program_channel.h"

#include <array>
#include <string>

namespace lumox {
namespace {

// The mapping of the channel this object listens on, if any.
struct Channel {
    framework::UniqueKernelHandle mapping;
};

// listen(name): the name is converted to a string. A mapping held before is closed even when the
// new one cannot be made, so an object listens on one channel at most.
void Listen(MethodCall& c) {
    c.result = Value::Boolean(false);
    const Value* name = c.arg(1);
    const std::string text = name != nullptr ? StringToAnsi(ToString(c.engine, *name)) : std::string();
    Channel& self = c.self<Channel>();
    self.mapping.reset();
    if (name == nullptr) return;
    self.mapping = system::ListenOnChannel(text, system::CurrentMainFrame());
    c.result = Value::Boolean(static_cast<bool>(self.mapping));
}

// send(name, function, arguments): the arguments text is optional; any other value there is
// refused rather than dropped.
void Send(MethodCall& c) {
    const auto name = c.ansi(1);
    const auto function = c.ansi(2);
    if (!name || !function) return;
    std::vector<std::string> arguments;
    if (const Value* given = c.arg(3); given != nullptr && given->tag != TAG_UNDEFINED) {
        const auto text = c.ansi(3);
        if (!text) return;
        arguments = system::splitCallArguments(*text);
    }
    if (const auto answer = system::SendOverChannel(*name, *function, arguments)) c.result = StringFromAnsi(c.engine, *answer);
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) { WrapInstance(engine, result, cls, new Channel); }
void Destroy(NativeClass*, void* instance) { delete static_cast<Channel*>(instance); }

// PConn() as a function: the class's value without instance.
void CallWithoutInstance(Engine& engine, NativeClass* cls, void*, Value& result, Value*) {
    WrapInstance(engine, result, cls, nullptr);
}

constexpr std::array kMembers{
    Method("listen", Listen),
    Method("send", Send),
};

constexpr ClassDefinition kPConn{
    .name = "PConn",
    .text = "[PConn Object]",
    .members = kMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterPConnClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kPConn);
    cls->call = CallWithoutInstance;
}

} // namespace lumox
