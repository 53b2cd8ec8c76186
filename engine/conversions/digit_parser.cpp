/*
 * Reads an integer in one pass, keeping an exact 64-bit value and, beside it, an
 * extended-precision one. If the exact value fits, it is the result. Otherwise the digit run is
 * converted to a double in a way that depends on the radix: the decimal parser for 10, bitwise
 * rounding for powers of two, and the extended value for the rest.
 */
#include "engine/conversions/digit_parser.h"

#include "engine/conversions/decimal_conversion.h"

#include <bit>
#include <cmath>
#include <string>

namespace lumox {

namespace {

constexpr std::uint64_t kTwoPow63 = std::uint64_t{1} << 63;

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Larger than any radix, so the digit loop stops at such a character.
    return 99;
}

bool HasHexPrefix(std::u16string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X');
}

// A digit run in a power-of-two radix, rounded to the nearest double (ties to even) from its first
// 53 significant bits, the bit after them and the OR of every later bit.
double RoundPowerOfTwoDigits(std::u16string_view digits, int radix) {
    const int bitsPerDigit = std::countr_zero(static_cast<unsigned>(radix));
    std::uint64_t mantissa = 0;  // up to 54 bits: 53 kept and the rounding bit
    int kept = 0;
    int dropped = 0;
    bool sticky = false;
    for (const char16_t c : digits) {
        const int d = DigitValue(c);
        for (int b = bitsPerDigit - 1; b >= 0; --b) {
            const unsigned bit = (static_cast<unsigned>(d) >> b) & 1u;
            // Skipping leading zeros makes the 54 kept bits start at the highest set bit.
            if (kept == 0 && bit == 0) continue;  // leading zero bits
            if (kept < 54) {
                mantissa = (mantissa << 1) | bit;
                ++kept;
            } else {
                sticky = sticky || bit != 0;
                ++dropped;
            }
        }
    }
    // At most 53 bits were kept and none dropped, so the conversion is exact.
    if (kept < 54) return std::ldexp(static_cast<double>(mantissa), dropped);
    const bool roundBit = (mantissa & 1u) != 0;
    mantissa >>= 1;
    ++dropped;
    // For hex 10000000000000801 the rounding bit is 1 and the last bit sets sticky, so the result
    // goes up to 2^64 + 4096. With a final 800 it is a tie on an even mantissa and stays 2^64.
    if (roundBit && (sticky || (mantissa & 1u) != 0)) ++mantissa;  // 2^53 stays exact as a double
    return std::ldexp(static_cast<double>(mantissa), dropped);
}

} // namespace

DigitParse ParseDigits(std::u16string_view text, int radix) {
    DigitParse result;
    if (radix != 0 && (radix < 2 || radix > 36)) return result;
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
        while (i < text.size() && IsCSpace(text[i])) ++i;
    }
    if (radix == 0) {
        if (HasHexPrefix(text, i)) {
            radix = 16;
            i += 2;
        } else {
            // The leading "0" is not skipped: it counts as a digit, so "0" alone and "09" both
            // parse as 0.
            radix = (i < text.size() && text[i] == u'0') ? 8 : 10;
        }
    } else if (radix == 16 && HasHexPrefix(text, i)) {
        i += 2;
    }

    const std::size_t first = i;
    std::uint64_t value = 0;
    bool overflow = false;
    long double extended = 0.0L;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= radix) break;
        const auto r = static_cast<std::uint64_t>(radix);
        if (!overflow) {
            // Tests value * r + d against 2^63 - 1 without computing it. In radix 10 with value
            // 922337203685477580, a next digit 7 still fits and an 8 does not.
            if (value > (kTwoPow63 - 1 - static_cast<std::uint64_t>(d)) / r) overflow = true;
            else value = value * r + static_cast<std::uint64_t>(d);
        }
        extended = extended * radix + d;
    }
    // A prefix or sign without digits leaves the result at None and end at 0.
    if (i == first) return result;
    result.end = i;
    if (!overflow) {
        result.kind = DigitParse::Kind::Integer;
        // The value is at most 2^63 - 1, so negation cannot overflow; "-9223372036854775808"
        // therefore arrives as a double.
        result.integer = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return result;
    }
    const std::u16string_view digits = text.substr(first, i - first);
    double magnitude;
    if (radix == 10) magnitude = ParseDecimal(digits).value;
    else if (std::has_single_bit(static_cast<unsigned>(radix))) magnitude = RoundPowerOfTwoDigits(digits, radix);
    else magnitude = static_cast<double>(extended);
    result.kind = DigitParse::Kind::Double;
    result.real = negative ? -magnitude : magnitude;
    return result;
}

} // namespace lumox
