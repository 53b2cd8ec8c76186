/*
 * Builds number texts with std::to_chars, which is independent of the locale, and then reshapes
 * them to the required style. Non-finite values are answered before any digits are made.
 * Precisions are clamped so that the output fits the fixed stack buffers.
 */
#include "engine/conversions/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lumox {

namespace {

// Drops trailing fraction zeros and a bare point, as "%g" does without the '#' flag.
void TrimFraction(std::string& digits) {
    // Without a point the zeros are significant: "100000" must not shrink to "1".
    if (digits.find('.') == std::string::npos) return;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-1.#IND" : "1.#QNAN";
    return value < 0 ? "-1.#INF" : "1.#INF";
}

} // namespace

std::string FormatGeneral(double value, int precision) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision <= 0) precision = 1;
    if (precision > 500) precision = 500;
    // The longest text is a fixed one with exponent -4: 503 decimals plus sign, zero and point.
    char buffer[600];
    // The exponent after rounding to `precision` significant digits decides the style.
    auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    std::string scientific(buffer, sci.ptr);
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // 123.456 has exponent 2 and gets 6 - 1 - 2 = 3 decimals; 1234567 has exponent 6 and keeps the
    // scientific form.
    if (exponent >= -4 && exponent < precision) {
        auto fix = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 precision - 1 - exponent);
        std::string fixed(buffer, fix.ptr);
        TrimFraction(fixed);
        return fixed;
    }
    std::string mantissa = scientific.substr(0, e);
    TrimFraction(mantissa);
    std::string digits = std::to_string(std::abs(exponent));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return mantissa + (exponent < 0 ? "e-" : "e+") + digits;
}

std::string FormatFixed(double value, int precision) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision < 0) precision = 0;
    if (precision > 400) precision = 400;
    // The largest double has 309 integer digits; with 400 decimals, sign and point that makes 711
    // characters.
    char buffer[800];
    auto fix = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, fix.ptr);
}

std::string FormatInteger(std::int64_t value) {
    // INT64_MIN needs 20 characters.
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

} // namespace lumox
