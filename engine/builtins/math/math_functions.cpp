/*
 * Computes the Math methods on numbers that are already converted. ArgumentAt folds missing and
 * NaN arguments into one empty case, which the callers turn into NaN. Unary and Extreme carry the
 * one-argument functions and the max/min scan, while Pow and Round add integer results through
 * ExactIntegerPower and WrapToInt32. Apart from Random, which advances the process generator, the
 * functions keep no state.
 */
#include "engine/builtins/math/math_functions.h"

#include "engine/builtins/math/random48.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace lumox::math {
namespace {

constexpr double kTwoTo32 = 4294967296.0;

// The argument at index as a double, or nothing when it is missing or NaN.
std::optional<double> ArgumentAt(Arguments args, std::size_t index) {
    if (index >= args.size() || args[index].isNaN()) {
        return std::nullopt;
    }
    return args[index].toDouble();
}

// The test on x asks whether a value is present, so an argument of 0 is still passed to the
// function. Further arguments are ignored.
Number Unary(Arguments args, double (*function)(double)) {
    const auto x = ArgumentAt(args, 0);
    return x ? Number::Double(function(*x)) : Number::NaN();
}

// Scans left to right and stops at the first NaN, wherever it stands. With a strict comparison,
// the first of several equal values is kept.
template <typename Better>
Number Extreme(Arguments args, Better better) {
    if (args.empty()) {
        return Number::NaN();
    }
    double best = 0.0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto x = ArgumentAt(args, i);
        if (!x) {
            return Number::NaN();
        }
        // The first argument always replaces the 0.0 placeholder; otherwise max(-5) would give 0.
        if (i == 0 || better(*x, best)) {
            best = *x;
        }
    }
    return Number::Double(best);
}

// base^exponent computed exactly when the result is a whole number below 2^53 in magnitude.
std::optional<std::int64_t> ExactIntegerPower(std::int64_t base, std::int64_t exponent) {
    // Bases 1 and -1 come first: their powers stay whole for negative exponents, and their product
    // never grows, so the loop below would run for the full exponent.
    if (base == 1) {
        return 1;
    }
    if (base == -1) {
        return (exponent % 2 == 0) ? 1 : -1;
    }
    if (exponent < 0) {
        return std::nullopt; // |base| >= 2 gives a fraction, base 0 an infinity
    }
    // Must precede the loop, which divides by the magnitude.
    if (base == 0) {
        return exponent == 0 ? 1 : 0;
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 53;
    // Also keeps the negation below from overflowing, as it would for the smallest int64.
    if (base <= -kLimit || base >= kLimit) {
        return std::nullopt;
    }
    const std::int64_t magnitude = base < 0 ? -base : base;
    std::int64_t result = 1;
    for (std::int64_t i = 0; i < exponent; ++i) { // at most 52 rounds: |base| >= 2
        // Checks before multiplying, so the product stays below 2^53. For 2^53 the last round has
        // result 2^52, above the quotient 2^52 - 1, and gives up; 2^52 itself passes.
        if (result > (kLimit - 1) / magnitude) {
            return std::nullopt;
        }
        result *= magnitude;
    }
    if (base < 0 && exponent % 2 != 0) {
        result = -result;
    }
    return result;
}

// floor(x + 0.5) reduced modulo 2^32 into the signed 32-bit range.
std::int64_t WrapToInt32(double whole) {
    double reduced = std::fmod(whole, kTwoTo32); // exact for every finite double
    // fmod keeps the sign of its first operand. Shifting puts the value in [0, 2^32), as the
    // unsigned cast requires: -2147483649 becomes 2147483647.
    if (reduced < 0) {
        reduced += kTwoTo32;
    }
    const auto bits = static_cast<std::uint32_t>(reduced);
    // Values from 2^31 up turn negative: 3000000000 becomes -1294967296.
    return static_cast<std::int32_t>(bits);
}

} // namespace

Number Abs(Arguments args) { return Unary(args, [](double x) { return std::fabs(x); }); }
Number Acos(Arguments args) { return Unary(args, [](double x) { return std::acos(x); }); }
Number Asin(Arguments args) { return Unary(args, [](double x) { return std::asin(x); }); }
Number Atan(Arguments args) { return Unary(args, [](double x) { return std::atan(x); }); }
Number Ceil(Arguments args) { return Unary(args, [](double x) { return std::ceil(x); }); }
Number Cos(Arguments args) { return Unary(args, [](double x) { return std::cos(x); }); }
Number Exp(Arguments args) { return Unary(args, [](double x) { return std::exp(x); }); }
Number Floor(Arguments args) { return Unary(args, [](double x) { return std::floor(x); }); }
Number Log(Arguments args) { return Unary(args, [](double x) { return std::log(x); }); }
Number Sin(Arguments args) { return Unary(args, [](double x) { return std::sin(x); }); }
Number Sqrt(Arguments args) { return Unary(args, [](double x) { return std::sqrt(x); }); }
Number Tan(Arguments args) { return Unary(args, [](double x) { return std::tan(x); }); }

Number Atan2(Arguments args) {
    const auto y = ArgumentAt(args, 0);
    const auto x = ArgumentAt(args, 1);
    return (y && x) ? Number::Double(std::atan2(*y, *x)) : Number::NaN();
}

Number Max(Arguments args) {
    return Extreme(args, [](double candidate, double best) { return candidate > best; });
}

Number Min(Arguments args) {
    return Extreme(args, [](double candidate, double best) { return candidate < best; });
}

Number Pow(Arguments args) {
    const auto x = ArgumentAt(args, 0);
    const auto y = ArgumentAt(args, 1);
    // Checked before std::pow, which would return 1 for a NaN base with exponent 0.
    if (!x || !y) {
        return Number::NaN();
    }
    if (args[0].isInteger() && args[1].isInteger()) {
        if (const auto exact = ExactIntegerPower(args[0].integer(), args[1].integer())) {
            return Number::Integer(*exact);
        }
    }
    // Reached for a double argument or a result that is not exact: pow(2, -1) gives 0.5, pow(2,
    // 53) a double.
    return Number::Double(std::pow(*x, *y));
}

Number Random(Arguments) { return Number::Double(ProcessRandom().next()); }

Number Round(Arguments args) {
    const auto x = ArgumentAt(args, 0);
    if (!x) {
        return Number::NaN();
    }
    // fmod of an infinity is NaN, which has no defined conversion to an integer.
    if (std::isinf(*x)) {
        return Number::Double(*x);
    }
    // Halves go up: 2.5 gives floor(3.0) = 3 and -2.5 gives floor(-2.0) = -2.
    return Number::Integer(WrapToInt32(std::floor(*x + 0.5)));
}

} // namespace lumox::math
