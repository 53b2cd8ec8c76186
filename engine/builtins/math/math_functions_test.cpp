/*
 * Checks the Math functions directly, without the engine or the lookup by name. One table lists
 * calls with the result each must give, and a single test runs every row. Random has no fixed
 * result, so a separate test checks its kind and range.
 */
#include "engine/builtins/math/math_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lumox::math {
namespace {

// Short makers for table entries. The choice between integer and double matters in the arguments
// as well as in the results: pow(2, 10) expects an integer, pow(2.0, 2) a double.
Number I(std::int64_t v) { return Number::Integer(v); }
Number D(double v) { return Number::Double(v); }
const Number N = Number::NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// As a base for pow this value has no positive counterpart in int64, so the exact path must refuse
// it before taking its magnitude.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// As an exponent it shows that the power loop stops early for base 2 and is skipped for base 1. As
// an argument of round it becomes the double 2^63, whose remainder modulo 2^32 is 0.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// One row: the label appears only in failure messages, and the vector owns the arguments that the
// function sees as a span.
struct Case {
    std::string label;
    Number (*function)(Arguments);
    std::vector<Number> args;
    Number expected;
};

// Many rows sit on a limit. 3^33 = 5559060566555523 is still below 2^53 and stays an integer,
// while 10^16 is above it and becomes a double. round(2147483647.6) floors 2147483648.1 to 2^31,
// one past the signed maximum, and so wraps to -2147483648.
const Case kCases[] = {
    // One-argument functions: doubles out, NaN for a missing or NaN argument.
    {"abs(-5)", Abs, {I(-5)}, D(5)},
    {"abs(-2.5)", Abs, {D(-2.5)}, D(2.5)},
    {"abs()", Abs, {}, N},
    {"abs(NaN)", Abs, {N}, N},
    {"floor(2.7)", Floor, {D(2.7)}, D(2)},
    {"floor(-2.5)", Floor, {D(-2.5)}, D(-3)},
    {"ceil(2)", Ceil, {I(2)}, D(2)},
    {"ceil(-0.5) is -0", Ceil, {D(-0.5)}, D(-0.0)},
    {"sqrt(16)", Sqrt, {I(16)}, D(4)},
    {"sqrt(-1)", Sqrt, {I(-1)}, N},
    {"log(0)", Log, {I(0)}, D(-kInf)},
    {"log(-1)", Log, {I(-1)}, N},
    {"exp(0)", Exp, {I(0)}, D(1)},
    {"cos(0)", Cos, {I(0)}, D(1)},
    {"sin(0)", Sin, {D(0)}, D(0)},
    {"tan(0)", Tan, {I(0)}, D(0)},
    {"acos(1)", Acos, {I(1)}, D(0)},
    {"acos(2)", Acos, {I(2)}, N},
    {"asin(0)", Asin, {I(0)}, D(0)},
    {"atan(inf)", Atan, {D(kInf)}, D(std::atan(kInf))},
    {"only the first argument counts", Abs, {I(-1), N}, D(1)},
    // atan2 needs both arguments.
    {"atan2(1)", Atan2, {I(1)}, N},
    {"atan2(0, -1)", Atan2, {I(0), I(-1)}, D(std::atan2(0.0, -1.0))},
    {"atan2(NaN, 1)", Atan2, {N, I(1)}, N},
    // max and min: doubles; NaN for no argument or any NaN argument.
    {"max()", Max, {}, N},
    {"max(1, 3, 2)", Max, {I(1), I(3), I(2)}, D(3)},
    {"max(1, NaN)", Max, {I(1), N}, N},
    {"max(NaN, 1)", Max, {N, I(1)}, N},
    {"max(-inf)", Max, {D(-kInf)}, D(-kInf)},
    {"min()", Min, {}, N},
    {"min(4, -2.5, 7)", Min, {I(4), D(-2.5), I(7)}, D(-2.5)},
    {"min(1, 2, NaN)", Min, {I(1), I(2), N}, N},
    // pow: integers for exact whole powers below 2^53 from two integers.
    {"pow(2, 10)", Pow, {I(2), I(10)}, I(1024)},
    {"pow(2, 60)", Pow, {I(2), I(60)}, D(1152921504606846976.0)},
    {"pow(2.0, 2)", Pow, {D(2), I(2)}, D(4)},
    {"pow(2, 2.0)", Pow, {I(2), D(2)}, D(4)},
    {"pow(2, 52)", Pow, {I(2), I(52)}, I(4503599627370496)},
    {"pow(2, 53)", Pow, {I(2), I(53)}, D(9007199254740992.0)},
    {"pow(-2, 53)", Pow, {I(-2), I(53)}, D(-9007199254740992.0)},
    {"pow(3, 33)", Pow, {I(3), I(33)}, I(5559060566555523)},
    {"pow(-3, 3)", Pow, {I(-3), I(3)}, I(-27)},
    {"pow(10, 15)", Pow, {I(10), I(15)}, I(1000000000000000)},
    {"pow(10, 16)", Pow, {I(10), I(16)}, D(1e16)},
    {"pow(0, 0)", Pow, {I(0), I(0)}, I(1)},
    {"pow(0, 5)", Pow, {I(0), I(5)}, I(0)},
    {"pow(7, 0)", Pow, {I(7), I(0)}, I(1)},
    {"pow(2, -1) is a fraction", Pow, {I(2), I(-1)}, D(0.5)},
    {"pow(-1, -3)", Pow, {I(-1), I(-3)}, I(-1)},
    {"pow(1, int64 max)", Pow, {I(1), I(kInt64Max)}, I(1)},
    {"pow(2, int64 max)", Pow, {I(2), I(kInt64Max)}, D(kInf)},
    {"pow(0, -1)", Pow, {I(0), I(-1)}, D(kInf)},
    {"pow(int64 min, 2)", Pow, {I(kInt64Min), I(2)}, D(std::pow(-9223372036854775808.0, 2))},
    {"pow(2)", Pow, {I(2)}, N},
    {"pow(NaN, 0)", Pow, {N, I(0)}, N},
    {"pow(-8, 1/3)", Pow, {I(-8), D(1.0 / 3)}, N},
    // round: floor(x + 0.5) through signed 32 bits; infinities stay doubles.
    {"round(2.5)", Round, {D(2.5)}, I(3)},
    {"round(-2.5)", Round, {D(-2.5)}, I(-2)},
    {"round(-0.4)", Round, {D(-0.4)}, I(0)},
    {"round(7)", Round, {I(7)}, I(7)},
    {"round(3000000000)", Round, {I(3000000000)}, I(-1294967296)},
    {"round(2147483647.6)", Round, {D(2147483647.6)}, I(-2147483648ll)},
    {"round(-2147483649)", Round, {I(-2147483649ll)}, I(2147483647)},
    {"round(-4294967296)", Round, {D(-4294967296.0)}, I(0)},
    {"round(1e300)", Round, {D(1e300)}, I(0)},
    {"round(int64 max)", Round, {I(kInt64Max)}, I(0)},
    {"round(Infinity)", Round, {D(kInf)}, D(kInf)},
    {"round(-Infinity)", Round, {D(-kInf)}, D(-kInf)},
    {"round(NaN)", Round, {N}, N},
    {"round()", Round, {}, N},
};

TEST(MathFunctions, Table) {
    for (const auto& c : kCases) {
        const Number result = c.function(c.args);
        EXPECT_EQ(result, c.expected) << c.label << " gave " << result;
        // Doubles compare 0.0 and -0.0 as equal, so the sign needs its own check; without it,
        // ceil(-0.5) giving plain 0 would pass. Rows that already failed are not reported twice.
        if (result == c.expected && result.kind() == Number::Kind::Double) {
            EXPECT_EQ(std::signbit(result.real()), std::signbit(c.expected.real())) << c.label;
        }
    }
}

// Nothing here seeds the generator, so the test relies on no particular values, only on properties
// that every draw must have.
TEST(MathFunctions, RandomIsADoubleInTheUnitInterval) {
    for (int i = 0; i < 100; ++i) {
        const Number value = Random({});
        // Stops the test on a wrong kind, before real() is read from it.
        ASSERT_EQ(value.kind(), Number::Kind::Double);
        EXPECT_GE(value.real(), 0.0);
        EXPECT_LT(value.real(), 1.0);
    }
}

} // namespace
} // namespace lumox::math
