// A StringStream object owns one stream; `close` destroys it and leaves the object closed, and a
// closed object answers only toString: every other member falls through to the object's own
// script properties. Members check their arguments and answer with undefined (or the stated
// failure value) instead of raising errors.
#include "hostlib/streams/string_stream_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/closable_instance.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/streams/byte_file.h"
#include "hostlib/streams/stream_members.h"
#include "hostlib/streams/stream_values.h"
#include "hostlib/streams/string_stream.h"
#include "hostlib/streams/zlib_buffer.h"

#include <array>
#include <string_view>

namespace lumox {
namespace {

using streams::Bytes;
using streams::StringStream;
using Instance = ClosableInstance<StringStream>;

constexpr int kDefaultLevel = 6;

Value Wrap(Engine& engine, NativeClass* cls, StringStream stream) {
    auto* instance = new Instance;
    instance->resource.emplace(std::move(stream));
    Value result;
    WrapInstance(engine, result, cls, instance);
    return result;
}

// A new stream of the receiver's own class, holding bytes.
Value NewStream(MethodCall& c, Bytes bytes) { return Wrap(c.engine, c.cls, StringStream::holding(std::move(bytes))); }

StringStream& S(MethodCall& c) { return streams::StreamIn<StringStream>(c); }
StringStream& S(PropertyCall& c) { return *c.self<Instance>().open(); }

void Put(MethodCall& c) {
    if (const Value* v = c.arg(1)) {
        if (auto byte = streams::ByteArgument(*v, true)) S(c).put(*byte);
    }
}
void Write(MethodCall& c) { streams::WriteValues<StringStream>(c, false, nullptr); }
void WriteLine(MethodCall& c) { streams::WriteValues<StringStream>(c, true, nullptr); }
void Unget(MethodCall& c) {
    const Value* v = c.arg(1);
    S(c).unget(v != nullptr ? streams::ByteArgument(*v, true) : std::nullopt);
}
void Flush(MethodCall&) {}
void Compress(MethodCall& c) {
    int level = kDefaultLevel;
    if (const auto v = c.integer(1)) {
        // Anything outside zlib's levels is a zlib error, as an int that wrapped would be.
        level = *v >= -1 && *v <= 9 ? int(*v) : 100;
    }
    c.result = Value::Null();
    if (auto packed = streams::zlibCompress(S(c).content(), level)) c.result = NewStream(c, std::move(*packed));
}
void Uncompress(MethodCall& c) {
    c.result = Value::Null();
    if (auto unpacked = streams::zlibUncompress(S(c).content())) c.result = NewStream(c, std::move(*unpacked));
}
void SaveToFile(MethodCall& c) {
    if (const auto path = c.ansi(1)) streams::saveBytesToFile(*path, S(c).content());
}
// readFromFile works on the class object as on any instance, open or closed.
void ReadFromFile(MethodCall& c) {
    if (const auto path = c.ansi(1)) {
        if (auto bytes = streams::readBytesFromFile(*path)) c.result = NewStream(c, std::move(*bytes));
    }
}

void Length(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(S(c).length())); }
void SetLength(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) S(c).setLength(c.cell.as.integer);
}
void GetPos(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(S(c).readPosition())); }
void SetGetPos(PropertyCall& c) {
    if (auto position = streams::IntegerOrTruncated(c.cell)) S(c).setReadPosition(*position);
}
void PutPos(PropertyCall& c) { c.cell = Value::Integer(std::int64_t(S(c).writePosition())); }
void SetPutPos(PropertyCall& c) {
    if (auto position = streams::IntegerOrTruncated(c.cell)) S(c).setWritePosition(*position);
}
void Eof(PropertyCall& c) { c.cell = Value::Boolean(S(c).eof()); }
void Crc(PropertyCall& c) { c.cell = Value::Integer(streams::crc32Of(S(c).content())); }

// The toString of an open stream is its content as ANSI text.
void ContentText(MethodCall& c) {
    const Bytes& bytes = S(c).content();
    c.result = StringFromAnsi(c.engine, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const Value* mode = ArgumentAt(args, 1);
    const int openMode = mode != nullptr && mode->tag == TAG_INTEGER ? int(mode->as.integer & 3)
                                                                      : streams::STREAM_IN | streams::STREAM_OUT;
    result = Wrap(engine, cls, StringStream(openMode));
}

const Bytes* Content(void* instance) {
    StringStream* stream = static_cast<Instance*>(instance)->open();
    return stream != nullptr ? &stream->content() : nullptr;
}
void* Holding(Bytes bytes) {
    auto* instance = new Instance;
    instance->resource.emplace(StringStream::holding(std::move(bytes)));
    return instance;
}

constexpr std::array kMembers{
    Method("put", Put),
    Method("write", Write),
    Method("writeLine", WriteLine),
    Method("unget", Unget),
    Method("flush", Flush),
    Method("compress", Compress),
    Method("uncompress", Uncompress),
    Method("saveToFile", SaveToFile),
    Method("readFromFile", ReadFromFile, Receiver::Both),
    Method("close", streams::CloseStream<StringStream>),
    Property("length", Length, SetLength),
    Property("getPos", GetPos, SetGetPos),
    Property("putPos", PutPos, SetPutPos),
    Getter("eof", Eof),
    Getter("crc", Crc),
};
constexpr std::array kConstants{
    GlobalConstant{"$STREAM_IN", streams::STREAM_IN},
    GlobalConstant{"$STREAM_OUT", streams::STREAM_OUT},
    GlobalConstant{"$STREAM_EOF", streams::STREAM_EOF},
};
constexpr ByteObjects kBytes{Content, Holding};

using Shared = streams::SharedStreamMembers<StringStream, NewStream>;

constexpr ClassDefinition kStringStream{
    .name = "StringStream",
    .text = "[object StringStream]",
    .members = kMembers,
    .sharedMembers = Shared::kTable,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Instance::Destroy,
    .constants = kConstants,
    .isLive = Instance::IsLive,
    .instanceText = ContentText,
    .bytes = &kBytes,
};

} // namespace

void RegisterStringStreamClass(Engine& engine) { BindClass(engine, kStringStream); }

Value NewStringStreamValue(Engine& engine, streams::Bytes bytes) {
    return WrapNew(engine, kStringStream, Holding(std::move(bytes)));
}

bool IsStringStreamValue(const Value& value) { return InstanceOf(value, kStringStream) != nullptr; }

const streams::Bytes* StringStreamContent(const Value& value) {
    void* instance = InstanceOf(value, kStringStream);
    return instance != nullptr ? Content(instance) : nullptr;
}

} // namespace lumox

namespace lumox {

streams::StringStream* OpenStringStream(const Value& value) {
    auto* instance = static_cast<Instance*>(InstanceOf(value, kStringStream));
    return instance != nullptr ? instance->open() : nullptr;
}

} // namespace lumox
