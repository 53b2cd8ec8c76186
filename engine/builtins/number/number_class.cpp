/*
 * Gives script numbers their methods and constants through one class, which is both the global
 * `Number` and the class of integer, double and NaN values. The invoke hook tells the two uses
 * apart by its instance pointer: null means the class object, otherwise it points at the number
 * itself. Text comes from NumberText or FormatNumber, and a refused format falls back to the plain
 * text.
 */
#include "engine/builtins/number/number_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/number/format_spec.h"
#include "engine/builtins/number/number_conversion.h"
#include "engine/builtins/number/radix_text.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/number_format.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <limits>

namespace lumox::corelib {

namespace {

struct NumberConstant {
    std::string_view name;
    Value value;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const NumberConstant kConstants[] = {
    {"MAX_VALUE", Value::Number(std::numeric_limits<double>::max())},
    {"MIN_VALUE", Value::Number(std::numeric_limits<double>::min())},  // smallest normalized
    {"NaN", Value::NaN()},
    {"NEGATIVE_INFINITY", Value::Number(-kInfinity)},
    {"POSITIVE_INFINITY", Value::Number(kInfinity)},
};

const NumberConstant* FindConstant(std::string_view name) {
    for (const NumberConstant& constant : kConstants) {
        if (constant.name == name) return &constant;
    }
    return nullptr;
}

// Only a missing argument gives 0; an explicit undefined is still an argument and goes through
// ToNumber.
void CallNumber(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    result = x != nullptr ? ToNumber(engine, *x) : Value::Integer(0);
}

void ConstructNumber(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    CallNumber(engine, cls, nullptr, result, args);
}

// Only a double changes kind; NaN has its own tag and so stays NaN instead of turning into an
// integer.
Value ToInteger(const Value& number) {
    if (number.tag == TAG_DOUBLE) return Value::Integer(TruncateToInt64(number.as.real));
    return number;
}

int InvokeOnClassObject(Engine& engine, SymbolId method, Value& result) {
    if (method == engine.idToString) result = TextValue(engine, kClassObjectText);
    else if (method == engine.idValueOf) result = GlobalValue(engine, "Number");
    else if (SymbolName(engine, method) == "toInteger") result = Value::NaN();
    else return 0;
    return 1;
}

int InvokeNumber(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value* args) {
    // Must come before the dereference below, since the class object has no number to read.
    if (instance == nullptr) return InvokeOnClassObject(engine, method, result);
    const Value self = *static_cast<const Value*>(instance);
    if (method == engine.idToString) {
        result = TextValue(engine, NumberText(self, ArgumentAt(args, 1)));
        return 1;
    }
    if (method == engine.idValueOf) {
        result = self;
        return 1;
    }
    const std::string_view name = SymbolName(engine, method);
    if (name == "toInteger") {
        result = ToInteger(self);
        return 1;
    }
    if (name == "format") {
        const Value* spec = ArgumentAt(args, 1);
        std::optional<std::u16string> text;
        // A missing or non-string spec leaves text empty and so ends like a refused one. For
        // example, format("%f") on the integer 5 is refused for its kind and gives "5".
        if (spec != nullptr && spec->tag == TAG_STRING) text = FormatNumber(self, spec->as.string->view());
        result = text ? StringFromWide(engine, *text) : TextValue(engine, NumberText(self, nullptr));
        return 1;
    }
    return 0;
}

int NumberProperty(Engine& engine, NativeClass*, void*, SymbolId property, int mode, Value& cell) {
    const NumberConstant* constant = FindConstant(SymbolName(engine, property));
    if (constant == nullptr) return 0;
    if (mode == PROPERTY_GET) cell = constant->value;
    return 1;
}

// toInteger answers on the class object too (NaN there); the constants answer on every receiver.
void DescribeNumber(const NativeClass*, std::vector<MemberInfo>& out) {
    out.push_back(MemberInfo{"toInteger", MemberKind::Method, Receiver::Both});
    out.push_back(MemberInfo{"format", MemberKind::Method, Receiver::Instance});
    for (const NumberConstant& constant : kConstants) out.push_back(MemberInfo{constant.name, MemberKind::Constant, Receiver::Both});
}

} // namespace

// The radix counts only when its own tag is integer: 255 with the integer 16 gives "ff", but with
// the double 16.0 it gives "255". Doubles ignore it.
std::string NumberText(const Value& number, const Value* radix) {
    switch (number.tag) {
    case TAG_INTEGER:
        return IntegerInRadix(number.as.integer, radix != nullptr && radix->tag == TAG_INTEGER ? radix->as.integer : 10);
    case TAG_DOUBLE: return FormatGeneral(number.as.real);
    default: return "NaN";
    }
}

std::optional<std::u16string> FormatNumber(const Value& number, std::u16string_view specText) {
    // Answered before parsing, so NaN gives this text even for a spec that would be refused.
    if (number.tag == TAG_NAN) return u"NaN";
    const std::optional<FormatSpec> spec = ParseFormatSpec(specText);
    // The kinds must agree: "%d" takes integers only and "%.2f" doubles only, with no conversion
    // between them.
    if (!spec || spec->isIntegerType() != (number.tag == TAG_INTEGER)) return std::nullopt;
    std::string converted;
    if (number.tag == TAG_INTEGER) {
        converted = ConvertInteger(*spec, number.as.integer);
    } else {
        // An infinity has no converted form, so the caller falls back to its toString() text.
        const std::optional<std::string> real = ConvertDouble(*spec, number.as.real);
        if (!real) return std::nullopt;
        converted = *real;
    }
    std::u16string text = spec->before;
    // Copying by iterators widens each char to one UTF-16 unit, which suits the plain ASCII of a
    // converted number.
    text.append(converted.begin(), converted.end());
    text += spec->after;
    // The limit covers the literal text too: 250 literal characters around "%d" leave room for
    // 12345 (255 in all), while 123456 makes 256 and is refused.
    if (text.size() > static_cast<std::size_t>(kMaxFormatLength)) return std::nullopt;
    return text;
}

void RegisterNumberClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->call = CallNumber;
    cls->construct = ConstructNumber;
    cls->invoke = InvokeNumber;
    cls->property = NumberProperty;
    cls->describe = DescribeNumber;
    // NaN carries a tag separate from doubles, so it needs its own entry for methods called on it
    // to reach InvokeNumber.
    engine.tagClasses[TAG_INTEGER] = cls;
    engine.tagClasses[TAG_DOUBLE] = cls;
    engine.tagClasses[TAG_NAN] = cls;
    BindClassObject(engine, "Number", cls);
}

} // namespace lumox::corelib
