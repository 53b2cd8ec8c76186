/*
 * Decides equality and order from the tags first and converts only when they differ or aren't
 * directly comparable. NaN has a tag of its own, apart from doubles, so every path has to rule it
 * out before reading a number. Loose equality reduces objects to primitives and then scalars to
 * numbers; strict equality converts nothing but an integer set against a double. These functions
 * return their results and leave the stack alone.
 */
#include "engine/vm/comparison.h"

#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

namespace lumox {

namespace {

bool IsNumber(const Value& v) { return v.tag == TAG_INTEGER || v.tag == TAG_DOUBLE; }
// The argument must have passed IsNumber, because any tag but integer is read as a double.
double AsDouble(const Value& v) { return v.tag == TAG_INTEGER ? static_cast<double>(v.as.integer) : v.as.real; }

// Null and undefined are left out, which is why null == 0 is false: the pair isn't converted and
// falls through to the final branch of LooseEquals.
bool IsScalar(const Value& v) {
    switch (v.tag) {
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_STRING:
    case TAG_DOUBLE:
    case TAG_NAN: return true;
    default: return false;
    }
}

// Both tags must already be equal, since only a's is examined. NaN lands in the default, so it is
// unequal to itself.
bool SameTagEquals(const Value& a, const Value& b, bool symbolsById) {
    switch (a.tag) {
    case TAG_UNDEFINED:
    case TAG_NULL: return true;
    case TAG_BOOLEAN: return a.as.boolean == b.as.boolean;
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_FUNCTION: return a.as.pointer == b.as.pointer;
    case TAG_INTEGER: return a.as.integer == b.as.integer;
    case TAG_STRING: return CompareStrings(a.as.string->view(), b.as.string->view()) == 0;
    case TAG_DOUBLE: return a.as.real == b.as.real;
    case TAG_NATIVE:
        // Two separate handles are equal when they stand for the same instance of the same class.
        return a.as.native->cls == b.as.native->cls && a.as.native->instance == b.as.native->instance;
    case TAG_SYMBOL: return symbolsById && a.as.symbol == b.as.symbol;
    default: return false;
    }
}

// Integers are compared directly because large ones lose digits as doubles: 2^53 and 2^53 + 1
// would come out equal.
bool NumbersEqual(const Value& a, const Value& b) {
    if (a.tag == TAG_INTEGER && b.tag == TAG_INTEGER) return a.as.integer == b.as.integer;
    return AsDouble(a) == AsDouble(b);
}

} // namespace

bool StrictEquals(const Value& a, const Value& b) {
    if (a.tag != b.tag) return IsNumber(a) && IsNumber(b) && AsDouble(a) == AsDouble(b);
    return SameTagEquals(a, b, false);
}

bool LooseEquals(Engine& engine, const Value& left, const Value& right) {
    Value a = left, b = right;
    // Each round either decides or replaces an object by a primitive, so two rounds suffice;
    // the bound only guards against a conversion that keeps returning objects.
    for (int round = 0; round < 4; ++round) {
        if (a.tag == b.tag) return SameTagEquals(a, b, true);
        const bool aNil = a.tag == TAG_UNDEFINED || a.tag == TAG_NULL;
        const bool bNil = b.tag == TAG_UNDEFINED || b.tag == TAG_NULL;
        if (aNil && bNil) return true;
        if ((IsNumber(a) || a.tag == TAG_NAN) && (IsNumber(b) || b.tag == TAG_NAN)) {
            return a.tag != TAG_NAN && b.tag != TAG_NAN && AsDouble(a) == AsDouble(b);
        }
        if (IsScalar(a) && IsScalar(b)) {
            // For "2" == 2 the string becomes the integer 2 and the integer comparison decides.
            const Value x = ToNumber(engine, a), y = ToNumber(engine, b);
            return x.tag != TAG_NAN && y.tag != TAG_NAN && NumbersEqual(x, y);
        }
        if (a.tag == TAG_OBJECT && IsScalar(b)) {
            a = ToPrimitive(engine, a, PrimitiveHint::Number);
        } else if (b.tag == TAG_OBJECT && IsScalar(a)) {
            b = ToPrimitive(engine, b, PrimitiveHint::Number);
        } else {
            return false;
        }
    }
    return false;
}

// Reduces the pair to the sign of order, which the switch then reads. Two strings compare as text,
// so "10" is less than "9"; with the number 9 on one side both become numbers and 10 is greater.
Value Relational(Engine& engine, Opcode op, const Value& a, const Value& b) {
    int order = 0;  // <0, 0, >0
    if (a.tag == TAG_STRING && b.tag == TAG_STRING) {
        order = CompareStrings(a.as.string->view(), b.as.string->view());
    } else if (a.tag == TAG_INTEGER && b.tag == TAG_INTEGER) {
        order = a.as.integer < b.as.integer ? -1 : (a.as.integer > b.as.integer ? 1 : 0);
    } else {
        const Value x = ToNumber(engine, a), y = ToNumber(engine, b);
        // This must precede the three-way comparison, where NaN would be neither less nor greater
        // and so pass as equal.
        if (x.tag == TAG_NAN || y.tag == TAG_NAN) return Value::Undefined();
        if (x.tag == TAG_INTEGER && y.tag == TAG_INTEGER) {
            order = x.as.integer < y.as.integer ? -1 : (x.as.integer > y.as.integer ? 1 : 0);
        } else {
            const double p = AsDouble(x), q = AsDouble(y);
            order = p < q ? -1 : (p > q ? 1 : 0);
        }
    }
    switch (op) {
    case OP_LT: return Value::Boolean(order < 0);
    case OP_LE: return Value::Boolean(order <= 0);
    case OP_GT: return Value::Boolean(order > 0);
    // GE is the default, so any opcode other than the three above is answered as GE.
    default: return Value::Boolean(order >= 0);
    }
}

} // namespace lumox
