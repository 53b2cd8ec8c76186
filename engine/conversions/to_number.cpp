/*
 * Turns values into booleans, numbers and fixed-width integers. Strings go through the digit
 * parser first and reach the decimal parser only when that finds no integer or stops at a fraction
 * or exponent mark. Objects are reduced to a primitive and converted again, and the integer
 * conversions build on ToNumber.
 */
#include "engine/conversions/conversions.h"
#include "engine/conversions/decimal_conversion.h"
#include "engine/conversions/digit_parser.h"
#include "engine/strings/string_record.h"

#include <cstdint>
#include <limits>

namespace lumox {

namespace {
bool StartsFraction(char16_t c) { return c == u'.' || c == u'E' || c == u'e' || c == u'D' || c == u'd'; }

Value Decimal(std::u16string_view text) {
    const DecimalParse d = ParseDecimal(text);
    return d.consumed == 0 ? Value::NaN() : Value::Number(d.value);
}
} // namespace

Value StringToNumber(std::u16string_view text) {
    if (text.empty()) return Value::Integer(0);
    const DigitParse p = ParseDigits(text, 0);
    switch (p.kind) {
    case DigitParse::Kind::None:
        return Decimal(text);
    case DigitParse::Kind::Integer:
        // The text is parsed again from its start, so "010.5" becomes 10.5 and not octal 8 with a
        // fraction. "12abc" stops at a letter that is no mark and stays 12.
        if (p.end < text.size() && StartsFraction(text[p.end])) return Decimal(text);
        return Value::Integer(p.integer);
    case DigitParse::Kind::Double:
        return Value::Number(p.real);
    }
    return Value::NaN();
}

bool ToBoolean(const Value& value) {
    switch (value.tag) {
    case TAG_BOOLEAN: return value.as.boolean != 0;
    case TAG_INTEGER: return value.as.integer != 0;
    // Negative zero compares equal to 0.0 and is false.
    case TAG_DOUBLE: return value.as.real != 0.0;
    case TAG_STRING: return value.as.string->length != 0;
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE:
    case TAG_FUNCTION: return true;
    default: return false;
    }
}

Value ToNumber(Engine& engine, const Value& value) {
    switch (value.tag) {
    case TAG_NULL: return Value::Integer(0);
    case TAG_BOOLEAN: return Value::Integer(value.as.boolean != 0 ? 1 : 0);
    case TAG_INTEGER:
    case TAG_DOUBLE: return value;
    case TAG_STRING: return StringToNumber(value.as.string->view());
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE:
    case TAG_FUNCTION: {
        const Value primitive = ToPrimitive(engine, value, PrimitiveHint::Number);
        // The recursion ends because ToPrimitive is expected to return a primitive, often a string
        // that then gets parsed.
        return ToNumber(engine, primitive);
    }
    default: return Value::NaN();
    }
}

std::int64_t TruncateToInt64(double d) {
    if (d != d || d == std::numeric_limits<double>::infinity() || d == -std::numeric_limits<double>::infinity()) return 0;
    // Casting an out-of-range double is undefined, so this check must precede the cast. -2^63
    // itself passes and converts exactly.
    if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

std::int64_t ToInt64(Engine& engine, const Value& value) {
    const Value n = ToNumber(engine, value);
    if (n.tag == TAG_INTEGER) return n.as.integer;
    if (n.tag == TAG_DOUBLE) return TruncateToInt64(n.as.real);
    return 0;
}

std::int32_t ToInt32(Engine& engine, const Value& value) {
    // Keeps the low 32 bits: 4294967297 gives 1, and 2147483648 gives INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ToInt64(engine, value))));
}

} // namespace lumox
