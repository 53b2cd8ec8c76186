/*
 * Lays out one number as printf would. ConvertInteger and ConvertDouble split the value into a
 * sign and a magnitude, turn the magnitude into digits, apply precision and the '#' flag, and
 * leave the field width to Pad. The sign stays apart until then because zero fill goes between it
 * and the digits. The buffer sizes rest on the parser's limit of 255 for precision.
 */
#include "engine/builtins/number/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lumox::corelib {

namespace {

// Sign, prefix ("0x") and digits laid out in the field width.
std::string Pad(const FormatSpec& spec, const std::string& sign, const std::string& digits, bool zeroAllowed) {
    const std::size_t length = sign.size() + digits.size();
    const std::size_t width = static_cast<std::size_t>(spec.width);
    // Besides leaving long text uncut, this keeps the unsigned subtraction below from wrapping and
    // makes fill non-empty for the look at fill[0].
    if (length >= width) return sign + digits;
    const std::string fill(width - length, spec.zeroPad && zeroAllowed && !spec.leftAlign ? '0' : ' ');
    if (spec.leftAlign) return sign + digits + fill;
    // Zeros follow the sign while spaces precede it: -42 zero-filled to width 6 is "-00042".
    if (fill[0] == '0') return sign + fill + digits;
    return fill + sign + digits;
}

std::string SignOf(const FormatSpec& spec, bool negative) {
    if (negative) return "-";
    if (spec.plusSign) return "+";
    if (spec.spaceSign) return " ";
    return "";
}

std::string Digits(std::uint64_t magnitude, int base, bool upper) {
    char buffer[72];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr;
    std::string digits(buffer, end);
    if (upper) std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
    return digits;
}

// "d.ddde+XX" from to_chars, with the exponent widened to three digits.
std::string Scientific(double magnitude, int precision, bool alternate, char e) {
    char buffer[400];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision).ptr;
    std::string text(buffer, end);
    const std::size_t at = text.find('e');
    std::string mantissa = text.substr(0, at);
    if (alternate && mantissa.find('.') == std::string::npos) mantissa += '.';
    // Skips the 'e' and the sign: "1.5e+00" leaves "00", which becomes "000", while "300" is
    // already long enough.
    std::string exponent = text.substr(at + 2);
    while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
    return mantissa + e + text[at + 1] + exponent;
}

std::string Fixed(double magnitude, int precision, bool alternate) {
    // The largest double has 309 digits before the point; with the point and 255 decimals that is
    // 565 characters.
    char buffer[700];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, precision).ptr;
    std::string text(buffer, end);
    if (alternate && precision == 0) text += '.';
    return text;
}

void TrimFraction(std::string& text) {
    // Without a point the zeros are part of the number: "100" must not shrink to "1".
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

std::string General(double magnitude, int precision, bool alternate, char e) {
    if (precision == 0) precision = 1;
    // The exponent is taken after rounding, since rounding can raise it: 999999.7 at precision 6
    // becomes 1.00000e+006, so it is written as "1e+006".
    const std::string probe = Scientific(magnitude, precision - 1, false, 'e');
    const int exponent = std::atoi(probe.c_str() + probe.find('e') + 1);
    std::string text;
    if (exponent >= -4 && exponent < precision) {
        // Precision counts significant digits here: 100.0 at precision 6 has exponent 2, so 3
        // decimals give "100.000", trimmed to "100".
        text = Fixed(magnitude, precision - 1 - exponent, alternate);
        if (!alternate) TrimFraction(text);
        return text;
    }
    text = Scientific(magnitude, precision - 1, alternate, e);
    if (!alternate) {
        const std::size_t at = text.find(e);
        // Trimmed apart from the exponent, whose own trailing zeros, as in "e+010", must stay.
        std::string mantissa = text.substr(0, at);
        TrimFraction(mantissa);
        text = mantissa + text.substr(at);
    }
    return text;
}

} // namespace

std::string ConvertInteger(const FormatSpec& spec, std::int64_t value) {
    const char type = spec.type;
    const bool isSigned = type == 'd' || type == 'i';
    bool negative = false;
    std::uint64_t magnitude;
    if (isSigned) {
        const std::int64_t v = spec.size64 ? value : static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        negative = v < 0;
        // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    } else {
        magnitude = spec.size64 ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(value);
    }
    const int base = type == 'o' ? 8 : (type == 'x' || type == 'X') ? 16 : 10;
    std::string digits = spec.precision == 0 && magnitude == 0 ? "" : Digits(magnitude, base, type == 'X');
    if (spec.precision > 0 && digits.size() < static_cast<std::size_t>(spec.precision)) {
        digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
    }
    std::string prefix = isSigned ? SignOf(spec, negative) : "";
    // Runs after the precision zeros, so 8 with "%#.4o" stays "0010"; the empty digits of 0 with
    // "%#.0o" become "0".
    if (spec.alternate && type == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(digits.begin(), '0');
    if (spec.alternate && base == 16 && magnitude != 0) prefix = type == 'X' ? "0X" : "0x";
    return Pad(spec, prefix, digits, spec.precision < 0);
}

std::optional<std::string> ConvertDouble(const FormatSpec& spec, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // signbit also sees the sign of -0.0, which value < 0 would miss.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::string digits;
    switch (spec.type) {
    case 'f': digits = Fixed(magnitude, precision, spec.alternate); break;
    case 'e': digits = Scientific(magnitude, precision, spec.alternate, 'e'); break;
    case 'E': digits = Scientific(magnitude, precision, spec.alternate, 'E'); break;
    case 'g': digits = General(magnitude, precision, spec.alternate, 'e'); break;
    default: digits = General(magnitude, precision, spec.alternate, 'E'); break;
    }
    // Unlike for integers, a precision does not turn the 0 flag off.
    return Pad(spec, SignOf(spec, negative), digits, true);
}

} // namespace lumox::corelib
