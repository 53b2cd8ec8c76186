// Fuzzes the data model under the collector: each input is a program of small operations on four
// registers held in global slots (make objects, arrays and strings; store and load by symbol,
// position and name; delete; index strings; convert; enumerate; collect). The stress mode
// collects at every step, and AddressSanitizer catches any use of a block the collector freed.
#include "engine/arrays/array_record.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/strings/string_index.h"
#include "engine/strings/string_record.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace lumox;

constexpr int kRegisters = 4;

struct Program {
    Engine& engine;
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    SymbolId registers[kRegisters];
    SymbolId names[4];

    std::uint8_t next() { return at < size ? data[at++] : 0; }
    Value& reg(std::uint8_t n) { return engine.globals.cells[registers[n % kRegisters]]; }
    // A key: a small position, a name as a string, or a symbol.
    Value key(std::uint8_t n) {
        switch (n % 3) {
        case 0: return Value::Integer(n % 24);
        case 1: return StringFromAnsi(engine, SymbolName(engine, names[n % 4]));
        default: return Value::Symbol(names[n % 4]);
        }
    }

    void step() {
        const std::uint8_t op = next();
        const std::uint8_t a = next(), b = next();
        Value& target = reg(a);
        const Value source = reg(b);
        Value out;
        switch (op % 14) {
        case 0: target = Value::Object(NewObject(engine)); break;
        case 1: target = Value::Array(NewArray(engine)); break;
        case 2: target = StringFromAnsi(engine, "s"); break;
        case 3:
            if (target.tag == TAG_OBJECT) ObjectPutByKey(engine, target.as.object, key(b), source);
            if (target.tag == TAG_ARRAY) ArrayPut(engine, target.as.array, b % 40, source);
            break;
        case 4:
            if (source.tag == TAG_OBJECT) ObjectGetByKey(engine, source.as.object, key(a), out);
            if (source.tag == TAG_ARRAY) ArrayGet(source.as.array, a % 40, out);
            target = out;
            break;
        case 5:
            if (target.tag == TAG_OBJECT) ObjectDeleteByKey(engine, target.as.object, key(b));
            if (target.tag == TAG_ARRAY) ArrayRemoveShift(engine, target.as.array, b % 40);
            break;
        case 6: SetProperty(engine, target, names[b % 4], source); break;
        case 7:
            GetProperty(engine, source, names[a % 4], out);
            target = out;
            break;
        case 8:
            if (target.tag == TAG_STRING) StringSetElement(engine, target.as.string, Value::Integer(b % 40), source);
            break;
        case 9:
            if (source.tag == TAG_STRING) StringGetElement(engine, source.as.string, Value::Integer(a % 8), out);
            target = out;
            break;
        case 10: target = ToString(engine, source); break;
        case 11: target = ToNumber(engine, source); break;
        case 12:
            if (source.tag == TAG_OBJECT) ObjectEnumName(engine, source.as.object, a % 8, out);
            target = out;
            break;
        default:
            if (source.tag == TAG_OBJECT) ObjectPut(engine, source.as.object, engine.idProto, target);
            break;
        }
        MaybeCollect(engine);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine* engine = NewEngine(64);
    if (engine == nullptr) std::abort();
    engine->heap.stress = true;
    Program program{*engine, data, size, 0, {}, {}};
    for (int i = 0; i < kRegisters; ++i) program.registers[i] = Intern(*engine, std::string(1, static_cast<char>('p' + i)));
    program.names[0] = engine->idProto;
    program.names[1] = Intern(*engine, "x");
    program.names[2] = Intern(*engine, "y");
    program.names[3] = engine->idToString;
    try {
        while (program.at < size) program.step();
    } catch (const RuntimeError&) {
        // Conversions may raise ("Can't convert to primitive type"): the program ends there.
    }
    Collect(*engine);
    DestroyEngine(engine);
    return 0;
}
