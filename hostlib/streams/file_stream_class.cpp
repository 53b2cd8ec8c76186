// new FileStream() opens a temporary file, (path) an existing file for reading and writing,
// (path, mode) any file in binary mode; anything else, or a failed open, gives null. `close`
// closes the file and leaves the object closed, answering only toString.
#include "hostlib/streams/file_stream_class.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/builtins/corelib/native_arguments.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/closable_instance.h"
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
using Instance = streams::ClosableInstance<FileStream>;

constexpr std::string_view kClassText = "[object FileStream]";

using Call = streams::StreamCall<FileStream>;

// Lets the shared members return bytes as a script value. The result is a StringStream even when
// the call came from a FileStream, so the class argument goes unused.
Value NewStream(Engine& engine, NativeClass*, Bytes bytes) { return NewStringStreamValue(engine, std::move(bytes)); }

// Script arguments start at cell 1. Anything but an integer writes nothing and leaves the result
// undefined, as Invoke set it. Only the low 8 bits are written: 344 (0x158) writes 0x58.
void Put(Call& c) {
    const Value* v = c.arg(1);
    if (v != nullptr && v->tag == TAG_INTEGER) c.result = Value::Boolean(c.s.put(std::uint8_t(v->as.integer)));
}
// write and writeLine also take StringStream objects, as their whole content.
void Write(Call& c) { c.writeValues(false, StringStreamContent); }
void WriteLine(Call& c) { c.writeValues(true, StringStreamContent); }
// Unlike put, a missing or unusable argument gives false and not undefined.
void Unget(Call& c) {
    const Value* v = c.arg(1);
    const std::optional<std::uint8_t> byte = v != nullptr ? streams::ByteArgument(*v, true) : std::nullopt;
    c.result = Value::Boolean(byte && c.s.unget(*byte));
}
void Flush(Call& c) { c.result = Value::Boolean(c.s.flush()); }

// The members of FileStream's own; the rest are shared with StringStream.
constexpr std::array<streams::StreamMember<FileStream>, 5> kMembers{{
    {"put", Put},
    {"write", Write},
    {"writeLine", WriteLine},
    {"unget", Unget},
    {"flush", Flush},
}};

// Returns 1 when the call was handled and 0 when it was not, which covers unknown names and closed
// objects.
int Invoke(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result, Value* args) {
    // Answered before the stream is looked up, so it also works on a closed object and on the
    // class object itself.
    if (method == engine.idToString) {
        result = StringFromAnsi(engine, kClassText);
        return 1;
    }
    auto* self = static_cast<Instance*>(instance);
    // Null when there is no instance or when close has emptied it.
    FileStream* file = self != nullptr ? self->open() : nullptr;
    if (file == nullptr) return 0;
    const std::string_view name = SymbolName(engine, method);
    // The default for members that assign nothing; they answer by writing to this same cell
    // through the Call.
    result = Value::Undefined();
    if (name == "close") {
        // Destroying the FileStream closes its file. `file` points into the resource and is dead
        // from here on, so nothing may use it before the return. The instance itself stays until
        // the class's destroy function runs.
        self->resource.reset();
        return 1;
    }
    const auto member = streams::FindStreamMember(kMembers, name);
    if (member == nullptr) return 0;
    Call call{engine, cls, *self, *file, result, args, NewStream};
    member(call);
    return 1;
}

// On a read, cell receives the value; otherwise it holds the value being assigned. An assignment
// that is ignored still returns 1, because 0 stands for an unknown name or a closed object.
int Property(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    auto* self = static_cast<Instance*>(instance);
    FileStream* file = self != nullptr ? self->open() : nullptr;
    if (file == nullptr) return 0;
    const std::string_view name = SymbolName(engine, id);
    const bool get = mode == PROPERTY_GET;
    if (name == "pos") {
        if (get) {
            const std::optional<std::uint64_t> position = file->position();
            // A position that cannot be determined reads as -1.
            cell = position ? Value::Integer(std::int64_t(*position)) : Value::Integer(-1);
        } else if (auto position = streams::IntegerOrTruncated(cell); position && *position >= 0) {
            // Fractions are cut off, so 8.7 seeks to 8. Negative values were filtered out above,
            // since -1 cast to unsigned would become an enormous offset.
            file->setPosition(std::uint64_t(*position));
        }
    } else if (name == "eof") {
        // Read-only: an assignment is accepted and has no effect.
        if (get) cell = Value::Boolean(file->eof());
    } else if (name == "length") {
        if (get) {
            const std::optional<std::uint64_t> length = file->length();
            cell = length ? Value::Integer(std::int64_t(*length)) : Value::Integer(-1);
        } else if (auto length = streams::IntegerOrTruncated(cell); length && *length >= 0) {
            // The result is dropped, so a length equal to or above the current one leaves the file
            // alone and the script gets no error.
            file->shrink(std::uint64_t(*length));
        }
    } else {
        return 0;
    }
    return 1;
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
    // Opened before the instance is allocated, so a failure leaves nothing to free.
    std::optional<FileStream> file = OpenFor(args);
    if (!file) {
        result = Value::Null();
        return;
    }
    auto* instance = new Instance;
    // The move empties the local stream's handle, so its destructor at the end of this function
    // does not close the file.
    instance->resource.emplace(std::move(*file));
    // From here the object holds the instance, which Instance::Destroy, set as the class's destroy
    // function, releases.
    WrapInstance(engine, result, cls, instance);
}
// Calling the class without `new` constructs an object in the same way.
void CallClass(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) { Construct(engine, cls, args, result); }

} // namespace

// Both globals are bound to one NativeClass, so objects made through either name have the same
// class.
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
