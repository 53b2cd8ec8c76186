// new FileStream() opens a temporary file, (path) an existing file for reading and writing,
// (path, mode) any file in binary mode; anything else, or a failed open, gives null. `close`
// closes the file and leaves the object closed, answering only toString.
#include "hostlib/streams/file_stream_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/closable_instance.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/streams/file_stream.h"
#include "hostlib/streams/stream_members.h"
#include "hostlib/streams/stream_values.h"
#include "hostlib/streams/string_stream_class.h"

#include <array>
#include <string_view>

namespace lumox {
namespace {

using streams::Bytes;
using streams::FileStream;
using Instance = ClosableInstance<FileStream>;

Value NewStream(MethodCall& c, Bytes bytes) { return NewStringStreamValue(c.engine, std::move(bytes)); }

FileStream& F(MethodCall& c) { return streams::StreamIn<FileStream>(c); }
FileStream& F(PropertyCall& c) { return *c.self<Instance>().open(); }

void Put(MethodCall& c) {
    if (const auto v = c.integer(1)) c.result = Value::Boolean(F(c).put(std::uint8_t(*v)));
}
// write and writeLine also take StringStream objects, as their whole content.
void Write(MethodCall& c) { streams::WriteValues<FileStream>(c, false, StringStreamContent); }
void WriteLine(MethodCall& c) { streams::WriteValues<FileStream>(c, true, StringStreamContent); }
void Unget(MethodCall& c) {
    const Value* v = c.arg(1);
    const std::optional<std::uint8_t> byte = v != nullptr ? streams::ByteArgument(*v, true) : std::nullopt;
    c.result = Value::Boolean(byte && F(c).unget(*byte));
}
void Flush(MethodCall& c) { c.result = Value::Boolean(F(c).flush()); }

// A position or length that cannot be read is -1.
Value SizeValue(const std::optional<std::uint64_t>& size) {
    return size ? Value::Integer(std::int64_t(*size)) : Value::Integer(-1);
}
void Pos(PropertyCall& c) { c.cell = SizeValue(F(c).position()); }
void SetPos(PropertyCall& c) {
    if (auto position = streams::IntegerOrTruncated(c.cell); position && *position >= 0) {
        F(c).setPosition(std::uint64_t(*position));
    }
}
void Eof(PropertyCall& c) { c.cell = Value::Boolean(F(c).eof()); }
void Length(PropertyCall& c) { c.cell = SizeValue(F(c).length()); }
void SetLength(PropertyCall& c) {
    if (auto length = streams::IntegerOrTruncated(c.cell); length && *length >= 0) F(c).shrink(std::uint64_t(*length));
}

// Both the number and the types of the arguments select the form. A single path never creates a
// file, while two strings can, with a mode such as "w". Other combinations fall through to
// nothing.
std::optional<FileStream> OpenFor(const Value* args) {
    const std::int64_t count = ArgumentCount(args);
    if (count == 0) return FileStream::temporary();
    if (count == 1 && args[1].tag == TAG_STRING) return FileStream::openExisting(StringToAnsi(args[1]));
    if (count == 2 && args[1].tag == TAG_STRING && args[2].tag == TAG_STRING) {
        return FileStream::open(StringToAnsi(args[1]), StringToAnsi(args[2]));
    }
    return std::nullopt;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    std::optional<FileStream> file = OpenFor(args);
    if (!file) {
        result = Value::Null();
        return;
    }
    auto* instance = new Instance;
    instance->resource.emplace(std::move(*file));
    WrapInstance(engine, result, cls, instance);
}

constexpr std::array kMembers{
    Method("put", Put),
    Method("write", Write),
    Method("writeLine", WriteLine),
    Method("unget", Unget),
    Method("flush", Flush),
    Method("close", streams::CloseStream<FileStream>),
    Property("pos", Pos, SetPos),
    Getter("eof", Eof),
    Property("length", Length, SetLength),
};
constexpr std::array<std::string_view, 1> kAliases{"FileStream"};

using Shared = streams::SharedStreamMembers<FileStream, NewStream>;

constexpr ClassDefinition kFileStream{
    .name = "Stream",
    .text = "[object FileStream]",
    .members = kMembers,
    .sharedMembers = Shared::kTable,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Instance::Destroy,
    .aliases = kAliases,
    .isLive = Instance::IsLive,
};

} // namespace

void RegisterFileStreamClass(Engine& engine) { BindClass(engine, kFileStream); }

} // namespace lumox
