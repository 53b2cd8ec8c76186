/*
 * Checks conversion results against tables of inputs and expected outputs. The number formatter
 * and the string parser are tested without an engine, while the remaining tests build their values
 * on the fixture's engine. Objects and natives start with nothing that answers a conversion, so
 * the fallback or error is checked first. The tests then install an invoke, or a property and a
 * machine hook, and convert the same value again, which makes the order of statements inside them
 * matter.
 */
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/number_format.h"
#include "engine/core/runtime_error.h"
#include "engine/functions/function_records.h"
#include "engine/objects/script_object.h"
#include "engine/arrays/array_record.h"
#include "engine/testing/test_engine.h"

#include <cmath>
#include <limits>

namespace lumox {
namespace {

using ConversionTest = testing::EngineTest;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The table uses the default six significant digits. Rounding comes before the choice of style:
// 999999.5 rounds to 1.00000e6, whose exponent 6 is not below the precision, so it prints as
// "1e+006", while 123456 has exponent 5 and stays plain.
TEST(NumberFormat, GeneralWithThreeDigitExponents) {
    const struct { double value; const char* text; } cases[] = {
        {0.0, "0"}, {-0.0, "-0"}, {1.0, "1"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {1.0 / 3, "0.333333"},
        {123456.0, "123456"}, {1234567.0, "1.23457e+006"}, {999999.5, "1e+006"}, {1e21, "1e+021"},
        {1e100, "1e+100"}, {1.7976931348623157e308, "1.79769e+308"}, {0.0001, "0.0001"},
        {0.00001234, "1.234e-005"}, {5e-324, "4.94066e-324"}, {100000.0, "100000"},
        {2.5e-5, "2.5e-005"}, {123.456, "123.456"}, {0.000123456789, "0.000123457"},
        {kInf, "1.#INF"}, {-kInf, "-1.#INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
    EXPECT_EQ(FormatGeneral(2.5, 1), "2");      // exact ties round to even
    EXPECT_EQ(FormatGeneral(0.125, 2), "0.12");
    // Seventeen digits give a mantissa of 1 and sixteen zero decimals, which are trimmed away
    // together with the point.
    EXPECT_EQ(FormatGeneral(1e21, 17), "1e+021");
    // 0.1 has no exact binary form; thirty decimals show the digits of the double really stored
    // instead of padding with zeros.
    EXPECT_EQ(FormatFixed(0.1, 30), "0.100000000000000005551115123126");
    EXPECT_EQ(FormatFixed(-1.5, 0), "-2");
    // The lowest integer has no positive counterpart in 64 bits, so a formatter that negated first
    // would overflow here.
    EXPECT_EQ(FormatInteger(INT64_MIN), "-9223372036854775808");
}

// ToNumber of strings: tag and value.
TEST(StringToNumberTable, ResultsOfTheLanguage) {
    // "0x" has a prefix but no hex digit, so the decimal parser takes over, reads just the "0" and
    // yields a double. Three spaces give NaN although the empty text gives integer 0, because the
    // shortcut for empty text looks at the length before any white space is skipped.
    const struct { const char16_t* text; ValueTag tag; double value; } cases[] = {
        {u"", TAG_INTEGER, 0}, {u"12abc", TAG_INTEGER, 12}, {u"0x1F", TAG_INTEGER, 31}, {u"010", TAG_INTEGER, 8},
        {u"09", TAG_INTEGER, 0}, {u"  -12", TAG_INTEGER, -12}, {u"+5", TAG_INTEGER, 5}, {u"-0x10", TAG_INTEGER, -16},
        {u"08.5", TAG_INTEGER, 0},  // octal "0" stops at '8', which is not a fraction mark
        {u"1.5", TAG_DOUBLE, 1.5}, {u"0.5", TAG_DOUBLE, 0.5}, {u"010.5", TAG_DOUBLE, 10.5},
        {u"1e3", TAG_DOUBLE, 1000}, {u"1d2", TAG_DOUBLE, 100}, {u"1e", TAG_DOUBLE, 1}, {u".5", TAG_DOUBLE, 0.5},
        {u"0x", TAG_DOUBLE, 0}, {u"1e400", TAG_DOUBLE, kInf}, {u"-1e400", TAG_DOUBLE, -kInf},
        {u"99999999999999999999", TAG_DOUBLE, 1e20}, {u"abc", TAG_NAN, 0}, {u"   ", TAG_NAN, 0},
        {u"Infinity", TAG_NAN, 0}, {u"-", TAG_NAN, 0},
    };
    for (const auto& c : cases) {
        const Value v = StringToNumber(c.text);
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // The tag decides which member of the value may be read, so a mismatch has to end the test
        // before the reads below.
        ASSERT_EQ(v.tag, c.tag);
        if (c.tag == TAG_INTEGER) { EXPECT_EQ(v.as.integer, static_cast<std::int64_t>(c.value)); }
        if (c.tag == TAG_DOUBLE) { EXPECT_EQ(v.as.real, c.value); }
    }
}

// The symbol row relies on id 3 naming "toString" in the test engine. Null shares its text with
// undefined, and a double prints in the "%g" style, not with all its digits.
TEST_F(ConversionTest, ToStringOfEachTag) {
    const struct { Value value; const char* text; } cases[] = {
        {Value::Undefined(), "undefined"}, {Value::Null(), "undefined"}, {Value::Boolean(true), "true"},
        {Value::Boolean(false), "false"}, {Value::Integer(-42), "-42"}, {Value::Number(1e21), "1e+021"},
        {Value::Number(-kInf), "-1.#INF"}, {Value::NaN(), "NaN"}, {Value::Symbol(3), "toString"},
        {Value::Function(NewClosure(e(), nullptr)), "[object Function]"},
        {Value::Object(NewObject(e())), "object"},  // no Object class registered: the fallback
    };
    for (const auto& c : cases) EXPECT_EQ(Text(ToString(e(), c.value)), c.text) << c.text;
    // A tag outside the known conversions still yields a text and does not throw.
    Value odd;
    odd.tag = static_cast<ValueTag>(8);
    EXPECT_EQ(Text(ToString(e(), odd)), "unknown");
    const Value s = Str("same");
    // A string converts to itself: the same record comes back, so the pointers are compared and
    // not the characters.
    EXPECT_EQ(ToString(e(), s).as.string, s.as.string);
}

TEST_F(ConversionTest, ToBooleanAndToNumberOfEachTag) {
    // The integer column counts only for rows whose number tag is TAG_INTEGER. Truth of a string
    // depends on its length alone, so "0" is true although its number is 0. The plain object
    // becomes the text "object" on its way to a number, which does not parse and ends as NaN.
    const struct { Value value; bool boolean; ValueTag numberTag; std::int64_t integer; } cases[] = {
        {Value::Undefined(), false, TAG_NAN, 0}, {Value::Null(), false, TAG_INTEGER, 0},
        {Value::Boolean(true), true, TAG_INTEGER, 1}, {Value::Integer(0), false, TAG_INTEGER, 0},
        {Value::Integer(-3), true, TAG_INTEGER, -3}, {Value::Number(-0.0), false, TAG_DOUBLE, 0},
        {Value::NaN(), false, TAG_NAN, 0}, {Str(""), false, TAG_INTEGER, 0}, {Str("0"), true, TAG_INTEGER, 0},
        {Value::Symbol(1), false, TAG_NAN, 0}, {Value::Object(NewObject(e())), true, TAG_NAN, 0},
        {Value::Array(NewArray(e())), true, TAG_NAN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToBoolean(c.value), c.boolean) << c.value.tag;
        const Value n = ToNumber(e(), c.value);
        EXPECT_EQ(n.tag, c.numberTag) << c.value.tag;
        if (n.tag == TAG_INTEGER) { EXPECT_EQ(n.as.integer, c.integer); }
    }
}

TEST_F(ConversionTest, ToInt64AndToInt32) {
    // The 32-bit column is the low half of the 64-bit one. 1e30 saturates to INT64_MIN, whose low
    // 32 bits are all zero, hence 0; 4294967297 is 2^32 + 1 and leaves 1; 2147483648 has just bit
    // 31 set, which reads as INT32_MIN.
    const struct { Value value; std::int64_t i64; std::int32_t i32; } cases[] = {
        {Value::Number(3.9), 3, 3}, {Value::Number(-3.9), -3, -3}, {Value::Number(1e30), INT64_MIN, 0},
        {Value::Number(-1e30), INT64_MIN, 0}, {Value::Number(9223372036854775808.0), INT64_MIN, 0},
        {Value::Number(-9223372036854775808.0), INT64_MIN, 0}, {Value::Number(kInf), 0, 0},
        {Value::NaN(), 0, 0}, {Value::Integer(4294967297), 4294967297, 1},
        {Value::Integer(2147483648), 2147483648, INT32_MIN}, {Str("12"), 12, 12}, {Str("x"), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt64(e(), c.value), c.i64);
        EXPECT_EQ(ToInt32(e(), c.value), c.i32);
    }
}

TEST_F(ConversionTest, ToObjectCopiesStringsAndRefusesEmptyValues) {
    const Value s = Str("text");
    const Value copy = ToObject(e(), s);
    // Unlike ToString, ToObject must hand out a new string record with equal text.
    EXPECT_NE(copy.as.string, s.as.string);
    EXPECT_EQ(Text(copy), "text");
    EXPECT_EQ(ToObject(e(), Value::Integer(5)).as.integer, 5);
    for (const Value& v : {Value::Undefined(), Value::Null(), Value::Symbol(0)}) {
        // Starts each round without the previous error, so the message compared below belongs to
        // this conversion.
        ClearError(e());
        EXPECT_THROW(ToObject(e(), v), RuntimeError);
        EXPECT_STREQ(e().errorBuffer, "Runtime error: Can't convert to object");
    }
}

// A native class whose invoke answers valueOf with 7 and toString with "seven".
int NumberLikeInvoke(Engine& engine, NativeClass*, void*, SymbolId method, Value& result, Value*) {
    // The return value tells the caller whether the method was answered; the result counts only
    // with 1.
    if (method == engine.idValueOf) {
        result = Value::Integer(7);
        return 1;
    }
    if (method == engine.idToString) {
        result = StringFromAnsi(engine, "seven");
        return 1;
    }
    return 0;
}

TEST_F(ConversionTest, ToPrimitiveOfObjectsAndNatives) {
    const Value plain = Value::Object(NewObject(e()));
    // The hint changes the outcome for an object that nothing answers for: with String the
    // conversion throws, with Number it falls back to the text "object".
    EXPECT_THROW(ToPrimitive(e(), plain, PrimitiveHint::String), RuntimeError);
    EXPECT_STREQ(e().errorBuffer, "Runtime error: Can't convert to primitive type");
    EXPECT_EQ(Text(ToPrimitive(e(), plain, PrimitiveHint::Number)), "object");

    NativeClass* cls = NewClass(e());
    Value native;
    int instance = 0;
    WrapInstance(e(), native, cls, &instance);
    EXPECT_THROW(ToPrimitive(e(), native, PrimitiveHint::Number), RuntimeError);  // no invoke
    // The native was wrapped before this assignment, so the conversions below show that the invoke
    // is looked up through the class at call time and not captured by WrapInstance.
    cls->invoke = &NumberLikeInvoke;
    EXPECT_EQ(ToPrimitive(e(), native, PrimitiveHint::Number).as.integer, 7);
    EXPECT_EQ(Text(ToPrimitive(e(), native, PrimitiveHint::String)), "seven");
    // ToNumber asks with the Number hint, gets integer 7 from valueOf and returns it as it is;
    // ToString gets its text from the toString branch.
    EXPECT_EQ(ToNumber(e(), native).as.integer, 7);
    EXPECT_EQ(Text(ToString(e(), native)), "seven");
    Value odd;
    // A frame tag is neither a primitive nor something with methods to ask, so the conversion
    // throws.
    odd.tag = TAG_FRAME;
    EXPECT_THROW(ToPrimitive(e(), odd, PrimitiveHint::Number), RuntimeError);
    // A value that is already primitive is returned unchanged, even when the hint names the other
    // type.
    EXPECT_EQ(ToPrimitive(e(), Value::Integer(3), PrimitiveHint::String).as.integer, 3);
}

TEST_F(ConversionTest, ScriptDefinedToStringRunsThroughTheVirtualMachine) {
    ScriptObject* o = NewObject(e());
    // The closure has no function record behind it; only its tag and the hook installed below
    // matter to this test.
    const Value function = Value::Function(NewClosure(e(), nullptr));
    ObjectPut(e(), o, e().idToString, function);
    EXPECT_EQ(Text(ToString(e(), Value::Object(o))), "object");  // no machine installed: the call fails
    // Stands in for the virtual machine. It answers with the text only when self arrives as the
    // object, so a conversion that passed another self would fail the comparison below.
    e().runFunction = [](Engine& engine, const Value& self, const Value&, Value& result) {
        result = self.tag == TAG_OBJECT ? StringFromAnsi(engine, "from script") : Value::Undefined();
        return true;
    };
    EXPECT_EQ(Text(ToString(e(), Value::Object(o))), "from script");
    EXPECT_EQ(Text(ToPrimitive(e(), Value::Object(o), PrimitiveHint::String)), "from script");
    // The hook is still installed, so the fallback here comes from the property's type and not
    // from a failed call.
    ObjectPut(e(), o, e().idToString, Value::Integer(1));  // not a function
    EXPECT_EQ(Text(ToString(e(), Value::Object(o))), "object");
}

} // namespace
} // namespace lumox
