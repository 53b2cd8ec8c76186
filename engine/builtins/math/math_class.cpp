/*
 * Exposes the numeric method and constant tables to scripts as the global `Math`. A call is looked
 * up by the name behind its symbol, each argument becomes a plain Number, and the function's
 * result is turned back into an engine value, so the table functions never handle engine values.
 * The property hook reads the constant table the same way. Registration installs these hooks on a
 * new class.
 */
#include "engine/builtins/math/math_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/math/math_object.h"
#include "engine/builtins/math/random48.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/symbols/symbol_table.h"

#include <cstddef>
#include <vector>

namespace lumox {
namespace {

// Integers stay a kind of their own instead of becoming doubles, because Pow can answer two
// integers with an exact integer.
math::Number NumberOf(Engine& engine, const Value& argument) {
    const Value number = ToNumber(engine, argument);
    switch (number.tag) {
    case TAG_INTEGER: return math::Number::Integer(number.as.integer);
    case TAG_DOUBLE: return math::Number::Double(number.as.real);
    default: return math::Number::NaN();
    }
}

Value ValueOf(const math::Number& number) {
    switch (number.kind()) {
    case math::Number::Kind::Integer: return Value::Integer(number.integer());
    case math::Number::Kind::Double: return Value::Number(number.real());
    case math::Number::Kind::NaN: break;
    }
    // Stands outside the switch so that the NaN kind, which only breaks, still returns a value.
    return Value::NaN();
}

int InvokeMath(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value* args) {
    if (method == engine.idToString) {
        result = TextValue(engine, math::kMathText);
        return 1;
    }
    // Returning 0 reports the name as not answered and leaves result unwritten.
    const math::MathMethod* found = math::FindMathMethod(SymbolName(engine, method));
    if (found == nullptr) return 0;
    const std::int64_t count = ArgumentCount(args);
    std::vector<math::Number> numbers;
    // A negative count cast to size_t would be huge and make reserve throw, so it becomes 0.
    // Arguments start at index 1: a count of 2 reads args[1] and args[2].
    numbers.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (std::int64_t i = 1; i <= count; ++i) numbers.push_back(NumberOf(engine, args[i]));
    result = ValueOf(found->function(numbers));
    return 1;
}

// Constants read as their doubles; a store into one is answered and changes nothing. Other names
// fall through to the class prototype, where scripts may keep their own properties.
int MathProperty(Engine& engine, NativeClass*, void*, SymbolId property, int mode, Value& cell) {
    const math::MathConstant* constant = math::FindMathConstant(SymbolName(engine, property));
    if (constant == nullptr) return 0;
    if (mode == PROPERTY_GET) cell = Value::Number(constant->value);
    return 1;
}

void DescribeMath(const NativeClass*, std::vector<MemberInfo>& out) {
    for (const math::MathMethod& method : math::MathMethods()) out.push_back(MemberInfo{method.name, MemberKind::Method, Receiver::ClassObject});
    for (const math::MathConstant& constant : math::MathConstants()) {
        out.push_back(MemberInfo{constant.name, MemberKind::Constant, Receiver::ClassObject});
    }
}

} // namespace

void RegisterMathClass(Engine& engine) {
    // The generator belongs to the process, so registering a further engine also reseeds it for
    // engines already running.
    math::SeedProcessRandomFromClock();
    for (const math::MathMethod& method : math::MathMethods()) Intern(engine, method.name);
    for (const math::MathConstant& constant : math::MathConstants()) Intern(engine, constant.name);
    NativeClass* cls = NewClass(engine);
    cls->invoke = InvokeMath;
    cls->property = MathProperty;
    cls->describe = DescribeMath;
    BindClassObject(engine, "Math", cls);
}

} // namespace lumox
