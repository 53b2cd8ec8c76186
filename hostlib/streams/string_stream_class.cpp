// A StringStream object owns one stream; `close` destroys it and leaves the object closed, and a
// closed object answers only toString: every other member falls through to the object's own
// script properties. Members check their arguments and answer with undefined (or the stated
// failure value) instead of raising errors.
#include "hostlib/streams/string_stream_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/corelib/native_arguments.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/byte_file.h"
#include "hostlib/streams/closable_instance.h"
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

constexpr std::string_view kClassText = "[object StringStream]";
constexpr int kDefaultLevel = 6;

using Instance = streams::ClosableInstance<StringStream>;

int Invoke(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args);
int Property(Engine& engine, NativeClass* cls, void* instance, SymbolId id, int mode, Value& cell);

// Classes registered here carry this Invoke, so the pointer identifies them without a name lookup.
// The casts to Instance on foreign values rely on this test.
bool IsOurClass(const NativeClass* cls) { return cls != nullptr && cls->invoke == &Invoke; }

// The class bound to the global, as natives of other classes find it.
NativeClass* BoundClass(Engine& engine) {
    // The global may hold some other value by now, so the tag is checked before the native pointer
    // is read, and callers must handle null.
    const Value& global = engine.globals.cells[Intern(engine, "StringStream")];
    if (global.tag != TAG_NATIVE || !IsOurClass(global.as.native->cls)) return nullptr;
    return global.as.native->cls;
}

// The instance is allocated here and handed over to the script object; Instance::Destroy is the
// destroy hook registered for the class.
void Wrap(Engine& engine, NativeClass* cls, Value& result, StringStream stream) {
    auto* instance = new Instance;
    instance->resource.emplace(std::move(stream));
    WrapInstance(engine, result, cls, instance);
}

Value ContentAsString(Engine& engine, const StringStream& s) {
    const Bytes& bytes = s.content();
    // The size is passed along because the content has no terminator and may contain 0 bytes.
    return StringFromAnsi(engine, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

using Call = streams::StreamCall<StringStream>;

// Also given to StreamCall as the way shared members such as read build their result. The new
// stream is open for reading and writing whatever the mode of its source.
Value NewStream(Engine& engine, NativeClass* cls, Bytes bytes) {
    Value result;
    Wrap(engine, cls, result, StringStream::holding(std::move(bytes)));
    return result;
}

void Put(Call& c) {
    if (const Value* v = c.arg(1)) {
        // An empty string, a float or null yields no byte, and then nothing is written.
        if (auto byte = streams::ByteArgument(*v, true)) c.s.put(*byte);
    }
}
// With no streamContent function, a StringStream passed as an argument is not expanded:
// AppendWriteBytes refuses it and it adds no bytes.
void Write(Call& c) { c.writeValues(false, nullptr); }
void WriteLine(Call& c) { c.writeValues(true, nullptr); }
void Unget(Call& c) {
    const Value* v = c.arg(1);
    // An argument that gives no byte acts like a missing one, so unget(1.5) steps back one byte
    // and leaves the content as it is.
    c.s.unget(v != nullptr ? streams::ByteArgument(*v, true) : std::nullopt);
}
// Writes reach the buffer at once, so there is nothing to do. The entry still makes the call count
// as handled.
void Flush(Call&) {}
void Compress(Call& c) {
    // Used when the argument is missing or is not an integer.
    int level = kDefaultLevel;
    if (const Value* v = c.arg(1); v != nullptr && v->tag == TAG_INTEGER) {
        // Anything outside zlib's levels is a zlib error, as an int that wrapped would be.
        level = v->as.integer >= -1 && v->as.integer <= 9 ? int(v->as.integer) : 100;
    }
    // Set first so that a zlib failure answers null instead of the undefined preset by Invoke.
    c.result = Value::Null();
    // Packs the whole content, not just what follows the read position, and leaves this stream
    // unchanged.
    if (auto packed = streams::zlibCompress(c.s.content(), level)) c.result = NewStream(c.engine, c.cls, std::move(*packed));
}
void Uncompress(Call& c) {
    c.result = Value::Null();
    // The unpacked bytes go into a new object, so the packed ones stay available in this stream.
    if (auto unpacked = streams::zlibUncompress(c.s.content())) c.result = NewStream(c.engine, c.cls, std::move(*unpacked));
}
void SaveToFile(Call& c) {
    if (const Value* path = c.arg(1); path != nullptr && path->tag == TAG_STRING) {
        streams::saveBytesToFile(StringToAnsi(*path), c.s.content());
    }
}

// The members of StringStream's own; the rest are shared with FileStream.
constexpr std::array<streams::StreamMember<StringStream>, 8> kMembers{{
    {"put", Put},
    {"write", Write},
    {"writeLine", WriteLine},
    {"unget", Unget},
    {"flush", Flush},
    {"compress", Compress},
    {"uncompress", Uncompress},
    {"saveToFile", SaveToFile},
}};

// readFromFile works on the class object as on any instance, open or closed.
void ReadFromFile(Engine& engine, NativeClass* cls, Value& result, const Value* args) {
    const Value* path = ArgumentAt(args, 1);
    // Leaves the undefined result that Invoke has set, as does a file that can't be read.
    if (path == nullptr || path->tag != TAG_STRING) return;
    if (auto bytes = streams::readBytesFromFile(StringToAnsi(*path))) {
        result = NewStream(engine, cls, std::move(*bytes));
    }
}

// Returns 1 when the member was handled and 0 to let the lookup go on to script properties. The
// order of tests matters: toString and readFromFile must come before the check for an open stream,
// because they also work on the class object and on closed instances.
int Invoke(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    auto* self = static_cast<Instance*>(instance);
    StringStream* stream = self != nullptr ? self->open() : nullptr;
    if (method == engine.idToString) {
        result = stream != nullptr ? ContentAsString(engine, *stream) : StringFromAnsi(engine, kClassText);
        return 1;
    }
    const std::string_view name = SymbolName(engine, method);
    result = Value::Undefined();
    if (name == "readFromFile") {
        ReadFromFile(engine, cls, result, args);
        return 1;
    }
    if (stream == nullptr) return 0;
    if (name == "close") {
        // This destroys what stream points to, so nothing after it may use that pointer.
        self->resource.reset();
        return 1;
    }
    // The class's own table wins over the shared one, so a name present in both would run the
    // version from kMembers.
    const auto member = streams::FindStreamMember(kMembers, name);
    if (member == nullptr) return 0;
    Call call{engine, cls, *self, *stream, result, args, NewStream};
    member(call);
    return 1;
}

int Property(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    auto* self = static_cast<Instance*>(instance);
    // The class object has no instance and a closed object has no stream; for both, even names
    // such as length become ordinary script properties.
    if (self == nullptr || self->open() == nullptr) return 0;
    StringStream& s = *self->open();
    const std::string_view name = SymbolName(engine, id);
    const bool get = mode == PROPERTY_GET;
    if (name == "length") {
        if (get) cell = Value::Integer(std::int64_t(s.length()));
        else if (cell.tag == TAG_INTEGER) s.setLength(cell.as.integer);
    } else if (name == "getPos" || name == "putPos") {
        const bool reading = name == "getPos";
        // A store accepts floats too: 3.9 becomes 3, and -0.5 becomes 0, which is a valid
        // position. Values that are not numbers are ignored.
        if (get) {
            cell = Value::Integer(std::int64_t(reading ? s.readPosition() : s.writePosition()));
        } else if (auto position = streams::IntegerOrTruncated(cell)) {
            if (reading) s.setReadPosition(*position);
            else s.setWritePosition(*position);
        }
    } else if (name == "eof") {
        // A store is accepted but has no effect, here and for crc: the function still returns 1,
        // so the name does not fall through to a script property.
        if (get) cell = Value::Boolean(s.eof());
    } else if (name == "crc") {
        // Computed afresh over the whole content on each read, so the cost grows with the length.
        if (get) cell = Value::Integer(streams::crc32Of(s.content()));
    } else {
        return 0;
    }
    return 1;
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const Value* mode = ArgumentAt(args, 1);
    // Only the two mode bits count: 5 opens for reading alone, and 0 gives a stream that neither
    // reads nor writes.
    const int openMode = mode != nullptr && mode->tag == TAG_INTEGER ? int(mode->as.integer & 3)
                                                                      : streams::STREAM_IN | streams::STREAM_OUT;
    Wrap(engine, cls, result, StringStream(openMode));
}
// Calling the class as a function creates a new object, just as constructing it does.
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { Construct(engine, cls, args, result); }

void BindConstant(Engine& engine, std::string_view name, std::int64_t value) {
    engine.globals.cells[Intern(engine, name)] = Value::Integer(value);
}

} // namespace

void RegisterStringStreamClass(Engine& engine) {
    // The hooks are filled in before the class object is bound, so the global never refers to a
    // class that IsOurClass would not recognise.
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->property = Property;
    cls->construct = Construct;
    cls->call = CallClass;
    cls->destroy = Instance::Destroy;
    BindClassObject(engine, "StringStream", cls);
    BindConstant(engine, "$STREAM_IN", streams::STREAM_IN);
    BindConstant(engine, "$STREAM_OUT", streams::STREAM_OUT);
    BindConstant(engine, "$STREAM_EOF", streams::STREAM_EOF);
}

Value NewStringStreamValue(Engine& engine, streams::Bytes bytes) {
    NativeClass* cls = BoundClass(engine);
    // Without the bound class no object can be made, and the bytes are dropped.
    if (cls == nullptr) return Value::Null();
    return NewStream(engine, cls, std::move(bytes));
}

bool IsStringStreamValue(const Value& value) {
    // The instance test excludes the class object itself, which shares the same class. A closed
    // object still counts as a StringStream.
    return value.tag == TAG_NATIVE && IsOurClass(value.as.native->cls) && value.as.native->instance != nullptr;
}

const streams::Bytes* StringStreamContent(const Value& value) {
    if (!IsStringStreamValue(value)) return nullptr;
    auto* self = static_cast<Instance*>(value.as.native->instance);
    // The pointer is borrowed from the stream: it is of use only until the stream is closed or
    // destroyed, and a write may move the bytes it leads to.
    return self->open() != nullptr ? &self->open()->content() : nullptr;
}

} // namespace lumox
