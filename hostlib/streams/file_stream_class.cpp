// new FileStream() opens a temporary file, (path) an existing file for reading and writing,
// (path, mode) any file in binary mode; anything else, or a failed open, gives null. `close`
// closes the file and leaves the object closed, answering only toString.
#include "hostlib/streams/file_stream_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/native_arguments.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/closable_instance.h"
#include "hostlib/streams/file_stream.h"
#include "hostlib/streams/stream_values.h"
#include "hostlib/streams/string_stream_class.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace lumox {
namespace {

using streams::Bytes;
using streams::FileStream;
using Instance = streams::ClosableInstance<FileStream>;

constexpr std::string_view kClassText = "[object FileStream]";

struct Call {
    Engine& engine;
    Instance& self;
    FileStream& f;
    Value& result;
    const Value* args;

    const Value* arg(int i) const { return ArgumentAt(args, i); }
    // write and writeLine: the StringStream layouts, and StringStream objects as their content.
    void writeValues(bool lineEnd) {
        Bytes bytes;
        for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) {
            if (const Bytes* content = StringStreamContent(args[i])) bytes.insert(bytes.end(), content->begin(), content->end());
            else streams::AppendWriteBytes(args[i], bytes);
        }
        if (lineEnd) bytes.insert(bytes.end(), {'\r', '\n'});
        f.write(bytes);
    }
    // The conversions may run script code that closes or deletes this very stream.
    void writeEach(void (*append)(Engine&, const Value&, Bytes&)) {
        Bytes bytes;
        const bool alive = self.whileBusy([&] {
            for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) append(engine, args[i], bytes);
        });
        if (alive && self.open() != nullptr) self.open()->write(bytes);
    }
};

void Get(Call& c) { c.result = Value::Integer(c.f.get()); }
void GetShort(Call& c) { c.result = Value::Integer(c.f.getShort()); }
void GetLong(Call& c) { c.result = Value::Integer(c.f.getLong()); }
void GetFloat(Call& c) { c.result = Value::Number(c.f.getFloat()); }
void GetDouble(Call& c) { c.result = Value::Number(c.f.getDouble()); }
void Read(Call& c) {
    const Value* count = c.arg(1);
    if (count != nullptr && count->tag == TAG_INTEGER && count->as.integer > 0) {
        c.result = NewStringStreamValue(c.engine, c.f.read(std::uint64_t(count->as.integer)));
    }
}
void ReadLine(Call& c) { c.result = StringFromAnsi(c.engine, c.f.readLine()); }
void ReadString(Call& c) { c.result = StringFromAnsi(c.engine, c.f.readString()); }
void ReadUnicodeString(Call& c) { c.result = StringFromWide(c.engine, c.f.readUnicodeString()); }
void Put(Call& c) {
    const Value* v = c.arg(1);
    if (v != nullptr && v->tag == TAG_INTEGER) c.result = Value::Boolean(c.f.put(std::uint8_t(v->as.integer)));
}
void PutShort(Call& c) {
    if (const Value* v = c.arg(1); v != nullptr && v->tag == TAG_INTEGER) {
        const auto bits = std::uint16_t(v->as.integer);
        const std::uint8_t raw[2] = {std::uint8_t(bits), std::uint8_t(bits >> 8)};
        c.f.write(raw);
    }
}
void PutFloat(Call& c) {
    const Value* v = c.arg(1);
    if (v == nullptr || (v->tag != TAG_INTEGER && v->tag != TAG_DOUBLE)) return;
    const float x = v->tag == TAG_INTEGER ? float(v->as.integer) : float(v->as.real);
    auto bits = std::bit_cast<std::uint32_t>(x);
    std::uint8_t raw[4];
    for (std::uint8_t& byte : raw) {
        byte = std::uint8_t(bits);
        bits >>= 8;
    }
    c.f.write(raw);
}
void Write(Call& c) { c.writeValues(false); }
void WriteLine(Call& c) { c.writeValues(true); }
void WriteString(Call& c) { c.writeEach(streams::AppendAnsiString); }
void WriteUnicodeString(Call& c) { c.writeEach(streams::AppendUnicodeString); }
void Unget(Call& c) {
    const Value* v = c.arg(1);
    const std::optional<std::uint8_t> byte = v != nullptr ? streams::ByteArgument(*v, true) : std::nullopt;
    c.result = Value::Boolean(byte && c.f.unget(*byte));
}
void Flush(Call& c) { c.result = Value::Boolean(c.f.flush()); }

struct Member {
    std::string_view name;
    void (*run)(Call&);
};

constexpr std::array kMembers{
    Member{"get", Get},
    Member{"getShort", GetShort},
    Member{"getLong", GetLong},
    Member{"getFloat", GetFloat},
    Member{"getDouble", GetDouble},
    Member{"read", Read},
    Member{"readLine", ReadLine},
    Member{"readString", ReadString},
    Member{"readUnicodeString", ReadUnicodeString},
    Member{"put", Put},
    Member{"putShort", PutShort},
    Member{"putFloat", PutFloat},
    Member{"write", Write},
    Member{"writeLine", WriteLine},
    Member{"writeString", WriteString},
    Member{"writeUnicodeString", WriteUnicodeString},
    Member{"unget", Unget},
    Member{"flush", Flush},
};

int Invoke(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value* args) {
    if (method == engine.idToString) {
        result = StringFromAnsi(engine, kClassText);
        return 1;
    }
    auto* self = static_cast<Instance*>(instance);
    FileStream* file = self != nullptr ? self->open() : nullptr;
    if (file == nullptr) return 0;
    const std::string_view name = SymbolName(engine, method);
    result = Value::Undefined();
    if (name == "close") {
        self->resource.reset();
        return 1;
    }
    const auto found = std::find_if(kMembers.begin(), kMembers.end(), [name](const Member& m) { return m.name == name; });
    if (found == kMembers.end()) return 0;
    Call call{engine, *self, *file, result, args};
    found->run(call);
    return 1;
}

int Property(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    auto* self = static_cast<Instance*>(instance);
    FileStream* file = self != nullptr ? self->open() : nullptr;
    if (file == nullptr) return 0;
    const std::string_view name = SymbolName(engine, id);
    const bool get = mode == PROPERTY_GET;
    if (name == "pos") {
        if (get) {
            const std::optional<std::uint64_t> position = file->position();
            cell = position ? Value::Integer(std::int64_t(*position)) : Value::Integer(-1);
        } else if (auto position = streams::IntegerOrTruncated(cell); position && *position >= 0) {
            file->setPosition(std::uint64_t(*position));
        }
    } else if (name == "eof") {
        if (get) cell = Value::Boolean(file->eof());
    } else if (name == "length") {
        if (get) {
            const std::optional<std::uint64_t> length = file->length();
            cell = length ? Value::Integer(std::int64_t(*length)) : Value::Integer(-1);
        } else if (auto length = streams::IntegerOrTruncated(cell); length && *length >= 0) {
            file->shrink(std::uint64_t(*length));
        }
    } else {
        return 0;
    }
    return 1;
}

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
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { Construct(engine, cls, args, result); }

} // namespace

void RegisterFileStreamClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->property = Property;
    cls->construct = Construct;
    cls->call = CallClass;
    cls->destroy = Instance::Destroy;
    BindClassObject(engine, "Stream", cls);
    BindClassObject(engine, "FileStream", cls);
}

} // namespace lumox
