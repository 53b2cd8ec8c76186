/*
 * Computes the operators on tagged values: a number operand is used as it stands, anything else is
 * converted first, left side before right, and the result comes back as a Value. Arithmetic
 * converts and stops NaN before it hands over to the helpers, so these see integers and doubles
 * alone. Add sends strings to concatenation and the rest to Arithmetic, while Bitwise and Shift
 * work on 64-bit integers.
 */
#include "engine/vm/arithmetic.h"

#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

#include <cmath>
#include <limits>

namespace lumox {

namespace {

bool IsNumeric(const Value& v) { return v.tag == TAG_INTEGER || v.tag == TAG_DOUBLE || v.tag == TAG_NAN; }

double AsDouble(const Value& v) { return v.tag == TAG_INTEGER ? static_cast<double>(v.as.integer) : v.as.real; }

// Unsigned addition wraps by definition, where signed overflow would be undefined: INT64_MAX + 1
// gives INT64_MIN.
std::int64_t WrapAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t WrapSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t WrapMul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
// The remainder with the sign of the dividend; INT64_MIN % -1 is 0 rather than a trap.
std::int64_t Remainder(std::int64_t a, std::int64_t b) { return b == -1 ? 0 : a % b; }

bool IsZero(const Value& v) { return v.tag == TAG_INTEGER ? v.as.integer == 0 : v.as.real == 0.0; }
bool IsInfinite(const Value& v) { return v.tag == TAG_DOUBLE && std::isinf(v.as.real); }

Value Multiply(const Value& a, const Value& b) {
    if (a.tag == TAG_INTEGER && b.tag == TAG_INTEGER) return Value::Integer(WrapMul(a.as.integer, b.as.integer));
    if ((IsInfinite(a) && IsZero(b)) || (IsInfinite(b) && IsZero(a))) return Value::NaN();
    return Value::Number(AsDouble(a) * AsDouble(b));
}

Value Divide(const Value& a, const Value& b) {
    if (IsInfinite(a) && IsInfinite(b)) return Value::NaN();
    // Infinity over zero keeps the dividend's own sign, so a negative zero divisor does not flip
    // it.
    if (IsInfinite(a) && IsZero(b)) return a;
    if (IsZero(a) && IsZero(b)) return Value::NaN();
    // Two integers divide as doubles too: 7 / 2 is 3.5.
    return Value::Number(AsDouble(a) / AsDouble(b));
}

Value Modulo(const Value& a, const Value& b) {
    if (a.tag == TAG_INTEGER && b.tag == TAG_INTEGER) {
        if (b.as.integer == 0) return Value::NaN();
        return Value::Integer(Remainder(a.as.integer, b.as.integer));
    }
    if (IsInfinite(a) || IsZero(b)) return Value::NaN();
    if (IsInfinite(b) || IsZero(a)) return a;
    const double x = AsDouble(a), y = AsDouble(b);
    // The quotient is cut toward zero, which gives the result the dividend's sign: for -7.5 and 2,
    // -3.75 becomes -3 and -7.5 + 6 is -1.5.
    const std::int64_t t = TruncateToInt64(x / y);
    return Value::Number(x - static_cast<double>(t) * y);
}

} // namespace

Value Arithmetic(Engine& engine, Opcode op, const Value& left, const Value& right) {
    const Value a = IsNumeric(left) ? left : ToNumber(engine, left);
    const Value b = IsNumeric(right) ? right : ToNumber(engine, right);
    // The helpers read as.real for a tag other than integer, so a NaN tag has to stop here.
    if (a.tag == TAG_NAN || b.tag == TAG_NAN) return Value::NaN();
    const bool integers = a.tag == TAG_INTEGER && b.tag == TAG_INTEGER;
    switch (op) {
    case OP_ADD:
        return integers ? Value::Integer(WrapAdd(a.as.integer, b.as.integer)) : Value::Number(AsDouble(a) + AsDouble(b));
    case OP_SUB:
        return integers ? Value::Integer(WrapSub(a.as.integer, b.as.integer)) : Value::Number(AsDouble(a) - AsDouble(b));
    case OP_MUL: return Multiply(a, b);
    case OP_DIV: return Divide(a, b);
    default: return Modulo(a, b);
    }
}

Value Add(Engine& engine, const Value& left, const Value& right) {
    if (left.tag == TAG_STRING || right.tag == TAG_STRING) {
        // One string side is enough: 1 + "2" gives "12".
        const Value l = left.tag == TAG_STRING ? left : ToString(engine, left);
        const Value r = right.tag == TAG_STRING ? right : ToString(engine, right);
        return AppendToString(engine, l.as.string, r.as.string->view());
    }
    return Arithmetic(engine, OP_ADD, left, right);
}

Value Bitwise(Engine& engine, Opcode op, const Value& left, const Value& right) {
    const std::int64_t a = left.tag == TAG_INTEGER ? left.as.integer : ToInt64(engine, left);
    const std::int64_t b = right.tag == TAG_INTEGER ? right.as.integer : ToInt64(engine, right);
    switch (op) {
    case OP_AND: return Value::Integer(a & b);
    case OP_OR: return Value::Integer(a | b);
    default: return Value::Integer(a ^ b);
    }
}

Value Shift(Engine& engine, Opcode op, const Value& value, const Value& count) {
    const std::int64_t v = value.tag == TAG_INTEGER ? value.as.integer : ToInt64(engine, value);
    // The count wraps at 256, not 64: 256 shifts by 0 and -1 by 255. C++ leaves shifts of 64 or
    // more undefined, hence the separate n >= 64 results below.
    const std::uint32_t n = static_cast<std::uint32_t>(ToInt32(engine, count)) & 0xFFu;
    const auto bits = static_cast<std::uint64_t>(v);
    switch (op) {
    case OP_SHL: return Value::Integer(n >= 64 ? 0 : static_cast<std::int64_t>(bits << n));
    // Past 63 bits the sign fills the result: -8 gives -1 and 8 gives 0.
    case OP_SHR: return Value::Integer(n >= 64 ? (v < 0 ? -1 : 0) : v >> n);
    default: return Value::Integer(n >= 64 ? 0 : static_cast<std::int64_t>(bits >> n));
    }
}

Value Negate(Engine& engine, const Value& value) {
    const Value v = IsNumeric(value) ? value : ToNumber(engine, value);
    // INT64_MIN negates to itself.
    if (v.tag == TAG_INTEGER) return Value::Integer(WrapSub(0, v.as.integer));
    if (v.tag == TAG_DOUBLE) return Value::Number(-v.as.real);
    return Value::NaN();
}

} // namespace lumox
