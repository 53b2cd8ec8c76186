// The stream classes driven through the engine's own dispatch: the input is a program of member
// calls and property stores on a StringStream and a temporary FileStream, each byte choosing a
// member and the next ones its arguments (integers, floats, strings, null, the other stream).
// Nothing may crash, hang or allocate what a length in the input claims (stores of lengths above
// 1 MB are skipped: growing a stream that far is allowed, only slow).
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/properties/property_access.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/streams/stream_classes.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace lumox;

namespace {

constexpr std::array<std::string_view, 24> kMembers{
    "get", "getShort", "getLong", "getFloat", "getDouble", "read", "readLine", "readString",
    "readUnicodeString", "put", "putShort", "putFloat", "write", "writeLine", "writeString",
    "writeUnicodeString", "unget", "flush", "close", "compress", "uncompress", "toString",
    "saveToFile", "readFromFile"};
constexpr std::array<std::string_view, 7> kProperties{"length", "getPos", "putPos", "eof", "crc", "pos", "x"};

class Program {
public:
    Program(Engine& engine, const std::uint8_t* data, std::size_t size) : engine_(engine), data_(data), size_(size) {}

    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

    Value argument(const Value& other) {
        switch (next() % 7) {
        case 0: return Value::Integer(std::int64_t(std::int8_t(next())) * (std::int64_t(1) << (next() % 64)));
        case 1: return Value::Number(double(std::int8_t(next())) / 3.0);
        case 2: {
            const std::size_t n = std::min<std::size_t>(next() % 16, size_ - std::min(at_, size_));
            const Value s = StringFromAnsi(engine_, reinterpret_cast<const char*>(data_ + at_), n);
            at_ += n;
            return s;
        }
        case 3: return Value::Null();
        case 4: return Value::Boolean(next() & 1);
        case 5: return other;
        default: return Value::NaN();
        }
    }

private:
    Engine& engine_;
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ClassRegistry registry = [] {
        ClassRegistry r;
        RegisterStreamClasses(r);
        return r;
    }();
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    if (context == nullptr) return 0;
    Engine& engine = *context->engine;
    Value& memory = engine.globals.cells[Intern(engine, "m")];
    Value& file = engine.globals.cells[Intern(engine, "f")];
    const Value none = Value::Integer(0);
    if (ConstructByName(engine, "StringStream", 1, &none)) memory = engine.lastResult;
    if (ConstructByName(engine, "FileStream", 1, &none)) file = engine.lastResult;

    Program program(engine, data, size);
    for (int steps = 0; !program.done() && steps < 256; ++steps) {
        const std::uint8_t op = program.next();
        const bool onFile = op & 0x80;
        const Value target = onFile ? file : memory;
        const Value other = onFile ? memory : file;
        if ((op & 0x40) != 0) {
            const SymbolId id = Intern(engine, kProperties[op % kProperties.size()]);
            Value out;
            if (op & 0x20) {
                const Value x = program.argument(other);
                // Growing a StringStream to its 2 GB limit is allowed; it is only slow here.
                if (x.tag == TAG_INTEGER && x.as.integer > (1 << 20)) continue;
                SetProperty(engine, target, id, x);
            } else {
                GetProperty(engine, target, id, out);
            }
            continue;
        }
        std::vector<Value> cells{Value::Integer(0)};
        const int count = program.next() % 3;
        for (int i = 0; i < count; ++i) cells.push_back(program.argument(other));
        cells[0] = Value::Integer(count);
        const std::string_view member = kMembers[op % kMembers.size()];
        // Files named by the input stay out of the way: only the temporary file is touched.
        if (member == "saveToFile" || member == "readFromFile") continue;
        CallMethod(engine, target, member, std::uint32_t(cells.size()), cells.data());
    }
    DestroyContext(context);
    return 0;
}
