// Number texts: toString in a radix and Number.format, accepted and refused specs.
#include "engine/builtins/number/format_spec.h"
#include "engine/builtins/number/number_class.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lumox::corelib {
namespace {

// Narrows unit by unit, which fits the ASCII texts used here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The format text, or "(refused)".
std::string Format(const Value& number, std::u16string_view spec) {
    const auto text = FormatNumber(number, spec);
    return text ? Narrow(*text) : "(refused)";
}

TEST(NumberText, IntegersInARadixDoublesAsG) {
    const Value sixteen = Value::Integer(16), two = Value::Integer(2), one = Value::Integer(1), big = Value::Integer(37);
    const Value sixteenDouble = Value::Number(16.0);
    EXPECT_EQ(NumberText(Value::Integer(255), &sixteen), "ff");
    // In radix 16 a negative integer shows its 64-bit two's complement digits; in radix 10 it
    // keeps a minus sign.
    EXPECT_EQ(NumberText(Value::Integer(-1), &sixteen), "ffffffffffffffff");
    EXPECT_EQ(NumberText(Value::Integer(-255), nullptr), "-255");
    EXPECT_EQ(NumberText(Value::Integer(5), &two), "101");
    EXPECT_EQ(NumberText(Value::Integer(-1), &two), std::string(64, '1'));
    EXPECT_EQ(NumberText(Value::Integer(35), &big), "35");   // outside 2..36: radix 10
    EXPECT_EQ(NumberText(Value::Integer(35), &one), "35");
    EXPECT_EQ(NumberText(Value::Integer(255), &sixteenDouble), "255");  // integer arguments only
    EXPECT_EQ(NumberText(Value::Integer(std::numeric_limits<std::int64_t>::min()), nullptr), "-9223372036854775808");
    EXPECT_EQ(NumberText(Value::Number(1.5), &sixteen), "1.5");
    EXPECT_EQ(NumberText(Value::Number(1e21), nullptr), "1e+021");
    EXPECT_EQ(NumberText(Value::NaN(), nullptr), "NaN");
}

// Each row goes through the parser and ConvertInteger. In "%08.4d" the precision makes "0042" and
// the width then adds 4 spaces. "%.0d" of 0 has no digits at all. -1 with "%x" takes 32 bits and
// so 8 digits, with I64 it takes 16.
TEST(NumberFormat, IntegerConversions) {
    const struct {
        std::int64_t value;
        std::u16string_view spec;
        const char* text;
    } cases[] = {
        {42, u"%05I64d", "00042"},
        {42, u"%d", "42"},
        {0x100000001LL, u"%d", "1"},                    // plain %d: the low 32 bits
        {0x100000001LL, u"%I64d", "4294967297"},
        {0xFFFFFFFFLL, u"%d", "-1"},
        {0xFFFFFFFFLL, u"%u", "4294967295"},
        {-1, u"%I64u", "18446744073709551615"},
        {-1, u"%x", "ffffffff"},
        {-1, u"%I64X", "FFFFFFFFFFFFFFFF"},
        {255, u"%#x", "0xff"},
        {255, u"%#X", "0XFF"},
        {0, u"%#x", "0"},
        {8, u"%#o", "010"},
        {8, u"%o", "10"},
        {42, u"%+i", "+42"},
        {42, u"% d", " 42"},
        {-42, u"%+d", "-42"},
        {42, u"%-6d|", "42    |"},
        {42, u"%6d", "    42"},
        {-42, u"%06d", "-00042"},
        {42, u"%.4d", "0042"},
        {42, u"%08.4d", "    0042"},                      // a precision turns the 0 flag off
        {0, u"%.0d", ""},
        {7, u"[%d] 100%%", "[7] 100%"},
        {std::numeric_limits<std::int64_t>::min(), u"%I64d", "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(Value::Integer(c.value), c.spec), c.text) << Narrow(c.spec);
    }
}

// 2.5 with "%.0f" lies exactly between 2 and 3 and goes to the even digit. 0.0001 has exponent -4,
// the lowest that "%g" writes in fixed form, so 0.00001 is written with an exponent. In "%#g" the
// flag keeps the zeros that "%g" drops.
TEST(NumberFormat, DoubleConversions) {
    const struct {
        double value;
        std::u16string_view spec;
        const char* text;
    } cases[] = {
        {3.14159, u"%.2f", "3.14"},
        {3.14159, u"%f", "3.141590"},
        {2.5, u"%.0f", "2"},
        {3.0, u"%#.0f", "3."},
        {-0.0, u"%f", "-0.000000"},
        {1.5, u"%e", "1.500000e+000"},
        {12345.678, u"%.2E", "1.23E+004"},
        {1e-300, u"%.1e", "1.0e-300"},
        {0.0001, u"%g", "0.0001"},
        {0.00001, u"%g", "1e-005"},
        {123456789.0, u"%G", "1.23457E+008"},
        {100.0, u"%g", "100"},
        {100.0, u"%#g", "100.000"},
        {1.5, u"%+8.2f|", "   +1.50|"},
        {-1.5, u"%-8.2f|", "-1.50   |"},
        {1.5, u"%08.2f", "00001.50"},
        {1.5, u"% .1f", " 1.5"},
        {1.0, u"%.0e", "1e+000"},
        {1.0, u"%#.0e", "1.e+000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(Value::Number(c.value), c.spec), c.text) << Narrow(c.spec);
    }
}

TEST(NumberFormat, RefusedSpecs) {
    // "%f" and "%g" parse but do not fit an integer; the others already fail in the parser. In
    // "%ld" the l is taken for the type character, and in "%I32d" the I, since only I64 is known
    // as a prefix. "%" and "abc%" end before a type.
    const std::u16string_view forIntegers[] = {
        u"%s", u"%n", u"%c", u"%p", u"%f", u"%g",   // not an integer conversion
        u"%d%d", u"%d %s",                        // a second conversion
        u"%*d", u"%.*d",                          // width or precision from an argument
        u"%ld", u"%lld", u"%hd", u"%I32d",       // other size prefixes
        u"", u"no conversion", u"%", u"abc%",
        u"%300d", u"%.256d",                      // could only be too long
    };
    for (std::u16string_view spec : forIntegers) EXPECT_EQ(Format(Value::Integer(42), spec), "(refused)") << Narrow(spec);
    // "%d" and "%x" are valid specs of the wrong kind, while "%I64f" fails because the prefix
    // excludes double types.
    const std::u16string_view forDoubles[] = {u"%d", u"%x", u"%I64f", u"%lf", u"%s", u"%f%f", u"%.300f"};
    for (std::u16string_view spec : forDoubles) EXPECT_EQ(Format(Value::Number(1.5), spec), "(refused)") << Narrow(spec);
}

TEST(NumberFormat, ResultsBeyond255CharactersAreRefused) {
    EXPECT_EQ(Format(Value::Integer(1), u"%255d").size(), 255u);
    // The spec itself is accepted; the finished text of 256 characters is not.
    EXPECT_EQ(Format(Value::Integer(1), u"x%255d"), "(refused)");
    EXPECT_EQ(Format(Value::Number(1e300), u"%.0f"), "(refused)");       // 301 digits
    EXPECT_EQ(Format(Value::Number(1e200), u"%.0f").size(), 200u);  // the double just below 1e200
    // The literal alone passes the limit, which the parser does not check.
    EXPECT_EQ(Format(Value::Integer(1), std::u16string(300, u'a') + u"%d"), "(refused)");
}

TEST(NumberFormat, NaNAndInfinities) {
    // NaN is answered before the spec is parsed, so the kind of conversion plays no part.
    EXPECT_EQ(Format(Value::NaN(), u"%d"), "NaN");
    EXPECT_EQ(Format(Value::NaN(), u"%s"), "NaN");
    EXPECT_EQ(Format(Value::Number(std::numeric_limits<double>::infinity()), u"%f"), "(refused)");
}

TEST(FormatSpec, ReadsFlagsWidthPrecisionAndSize) {
    // The 0 is read among the flags and the 1 ends them, leaving 12 as the width and 5 as the
    // precision; I64 is taken before the type x.
    const auto spec = ParseFormatSpec(u"<%-+ #012.5I64x>");
    ASSERT_TRUE(spec);
    EXPECT_EQ(Narrow(spec->before), "<");
    EXPECT_EQ(Narrow(spec->after), ">");
    // '-' competes with '0' and '+' with the space, yet the parser keeps them all; Pad and SignOf
    // decide which one wins.
    EXPECT_TRUE(spec->leftAlign && spec->plusSign && spec->spaceSign && spec->alternate && spec->zeroPad);
    EXPECT_EQ(spec->width, 12);
    EXPECT_EQ(spec->precision, 5);
    EXPECT_TRUE(spec->size64);
    EXPECT_EQ(spec->type, 'x');
}

} // namespace
} // namespace lumox::corelib
