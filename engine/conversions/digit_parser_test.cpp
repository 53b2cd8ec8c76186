/*
 * Exercises the integer digit parser and the decimal parser directly, without an engine. Each
 * table row gives a text and the expected value, and most tables also give the index where parsing
 * must stop. Results are compared exactly, with no tolerance, since both parsers promise
 * particular roundings.
 */
#include "engine/conversions/decimal_conversion.h"
#include "engine/conversions/digit_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lumox {
namespace {

using Kind = DigitParse::Kind;

// The end index counts from the start of the text, so skipped white space, sign and prefix are
// included: "  \t-42xyz" ends at 6.
struct IntegerCase {
    const char16_t* text;
    int radix;
    std::int64_t value;
    std::size_t end;
};

// Several rows stop early on purpose. "09" is octal and ends before the 9, and "0x10" with an
// explicit radix 10 ends at the x. The last rows reach 2^63 - 1, the largest magnitude that is
// still an integer.
TEST(DigitParser, IntegersWithTheirRadixAndEnd) {
    const IntegerCase cases[] = {
        {u"123", 0, 123, 3},
        {u"  \t-42xyz", 0, -42, 6},
        {u"+ 7", 0, 7, 3},               // white space is allowed after the sign
        {u"0x1F", 0, 31, 4},
        {u"0X1f", 0, 31, 4},
        {u"010", 0, 8, 3},               // a leading zero means octal
        {u"09", 0, 0, 1},
        {u"0", 0, 0, 1},
        {u"ff", 16, 255, 2},
        {u"0xff", 16, 255, 4},           // the prefix is skipped for an explicit 16 too
        {u"0x10", 10, 0, 1},
        {u"z", 36, 35, 1},
        {u"Zz", 36, 35 * 36 + 35, 2},
        {u"1012", 2, 5, 3},
        {u"9223372036854775807", 0, 9223372036854775807LL, 19},
        {u"-9223372036854775807", 0, -9223372036854775807LL, 20},
        {u"0x7fffffffffffffff", 0, 9223372036854775807LL, 18},
    };
    for (const IntegerCase& c : cases) {
        const DigitParse p = ParseDigits(c.text, c.radix);
        // Narrows the text for the failure message only; the table holds plain ASCII.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ASSERT_EQ(p.kind, Kind::Integer);
        EXPECT_EQ(p.integer, c.value);
        EXPECT_EQ(p.end, c.end);
    }
}

TEST(DigitParser, NothingParsed) {
    // "0x" and "0xg" fail although they begin with a zero, because the prefix is consumed before
    // digits are looked for. "+-1" fails because one sign is accepted.
    for (const char16_t* text : {u"", u"   ", u"-", u"abc", u"0x", u"0xg", u"+-1", u".5"}) {
        EXPECT_EQ(ParseDigits(text, 0).kind, Kind::None);
    }
    // The digit equals the radix, and digits must be below it.
    EXPECT_EQ(ParseDigits(u"2", 2).kind, Kind::None);
    EXPECT_EQ(ParseDigits(u"1", 1).kind, Kind::None);   // no radix 1
    EXPECT_EQ(ParseDigits(u"1", 37).kind, Kind::None);
}

struct DoubleCase {
    const char16_t* text;
    int radix;
    double value;
};

// The first row is 2^63, one above the integer limit. Its negative is a double too, because the
// limit applies to the magnitude before the sign.
TEST(DigitParser, SwitchesToDoubleAtTwoToThe63) {
    const DoubleCase cases[] = {
        {u"9223372036854775808", 0, 9223372036854775808.0},
        {u"-9223372036854775808", 0, -9223372036854775808.0},
        {u"99999999999999999999", 0, 1e20},
        {u"123456789012345678901234567890", 0, 1.2345678901234568e29},
        {u"0x8000000000000000", 0, 9223372036854775808.0},
        // Power-of-two radices keep 53 bits and round to nearest, ties to even: 2^64 + 2048 is
        // half way between 2^64 and 2^64 + 4096.
        {u"10000000000000000", 16, 18446744073709551616.0},
        {u"10000000000000800", 16, 18446744073709551616.0},
        {u"10000000000000801", 16, 18446744073709555712.0},
        {u"10000000000001800", 16, 18446744073709559808.0},
        {u"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         2, 5070602400912917605986812821504.0},  // 2^102 + 1
        // Other radices accumulate in extended precision.
        {u"zzzzzzzzzzzzzz", 36, 6.140942214464815e+21},
        {u"zzzzzzzzzzzzzzzzzzzz", 36, 1.3367494538843734e+31},
    };
    for (const DoubleCase& c : cases) {
        const DigitParse p = ParseDigits(c.text, c.radix);
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ASSERT_EQ(p.kind, Kind::Double);
        // Exact comparison is intended: a result one unit off in the last place would reveal wrong
        // rounding.
        EXPECT_EQ(p.real, c.value);
    }
}

TEST(DigitParser, HugeHexOverflowsToInfinity) {
    // 300 hex digits are 1200 one bits, past the largest double of just under 2^1024. The whole
    // run must still be consumed.
    const std::u16string text = u"0x" + std::u16string(300, u'f');
    const DigitParse p = ParseDigits(text, 0);
    ASSERT_EQ(p.kind, Kind::Double);
    EXPECT_EQ(p.real, std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.end, text.size());
}

// The consumed count includes leading white space and sign.
struct DecimalCase {
    const char16_t* text;
    double value;
    std::size_t consumed;
};

// Covers rounding and both ends of the range. 9007199254740993 is 2^53 + 1, half way between two
// doubles. The rows with fourteen exponent digits check that a huge exponent gives infinity for 1
// but zero for 0.
TEST(DecimalConversion, CDecimalSyntax) {
    const double inf = std::numeric_limits<double>::infinity();
    const DecimalCase cases[] = {
        {u"1.5", 1.5, 3},
        {u"  -2.5e3x", -2500.0, 8},
        {u".5", 0.5, 2},
        {u"5.", 5.0, 2},
        {u"1d2", 100.0, 3},
        {u"1D-2", 0.01, 4},
        {u"1e", 1.0, 1},          // an exponent marker without digits is not consumed
        {u"1e+", 1.0, 1},
        {u"0x", 0.0, 1},
        {u"1e400", inf, 5},
        {u"-1e400", -inf, 6},
        {u"1e-400", 0.0, 6},
        {u"0.000001e-320", 0.0, 13},
        {u"4.9406564584124654e-324", 4.9406564584124654e-324, 23},
        {u"0.1", 0.1, 3},
        {u"2.2250738585072011e-308", 2.2250738585072011e-308, 23},
        {u"9007199254740993", 9007199254740992.0, 16},  // a tie rounds to even
        {u"1e99999999999999", inf, 16},
        {u"0e99999999999999", 0.0, 16},
    };
    for (const DecimalCase& c : cases) {
        const DecimalParse d = ParseDecimal(c.text);
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(d.value, c.value);
        EXPECT_EQ(d.consumed, c.consumed);
    }
    // Equality cannot tell -0 from 0, so the sign bit is examined.
    EXPECT_TRUE(std::signbit(ParseDecimal(u"-0").value));
    // std::from_chars would accept "inf" and "nan" by itself; the scan for digits in front of it
    // must reject them.
    for (const char16_t* text : {u"", u"-", u".", u"e5", u"inf", u"nan", u"Infinity"}) {
        EXPECT_EQ(ParseDecimal(text).consumed, 0u);
    }
}

} // namespace
} // namespace lumox
