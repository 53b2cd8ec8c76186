/*
 * Scans the UTF-16 text by hand, copies the accepted number into an ASCII buffer and lets
 * std::from_chars do the rounding. The sign is kept apart and applied last. While copying, the
 * scan tracks the magnitude of the number, because from_chars reports overflow and underflow with
 * the same error code and the two need different results.
 */
#include "engine/conversions/decimal_conversion.h"

#include "engine/conversions/digit_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace lumox {

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
} // namespace

DecimalParse ParseDecimal(std::u16string_view text) {
    DecimalParse result;
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    std::string ascii;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The decimal exponent of the first significant digit, for telling overflow from underflow.
    std::int64_t leadExponent = 0;
    // Set at the first nonzero digit. In "123" the two digits after it raise leadExponent to 2; in
    // "0.001" the three fraction digits lower it to -3.
    bool significant = false;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        ascii.push_back(static_cast<char>(text[i]));
        if (significant) ++leadExponent;
        else if (text[i] != u'0') significant = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ascii.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            ascii.push_back(static_cast<char>(text[i]));
            if (!significant) {
                --leadExponent;
                if (text[i] != u'0') significant = true;
            }
        }
    }
    // Must come before the exponent: "." and "e5" contain no digit and so consume nothing.
    if (digits == 0) return result;
    std::size_t end = i;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        // The exponent is read through j, leaving i and end in place, so in "1e+" the marker and
        // sign stay unconsumed.
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) negativeExponent = text[j++] == u'-';
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                // Further digits are consumed but ignored once the value reaches 100000000, which
                // keeps it far from overflow and still beyond the range of a double.
                if (exponent < 100000000) exponent = exponent * 10 + (text[j] - u'0');
            }
            if (negativeExponent) exponent = -exponent;
            ascii += 'e';
            // The marker is rewritten as 'e' because from_chars does not know 'd'.
            ascii += std::to_string(exponent);
            end = j;
        }
    }
    double magnitude = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude,
                                           std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // "1e400" has 0 + 400 > 0 and becomes infinity; "0.000001e-320" has -6 - 320 and becomes
        // zero.
        magnitude = (significant && leadExponent + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // Negating afterwards also gives "-0" its negative zero.
    result.value = negative ? -magnitude : magnitude;
    result.consumed = end;
    return result;
}

} // namespace lumox
