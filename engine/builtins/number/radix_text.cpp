/*
 * Peels digits off by repeated division, lowest first, then reverses them; radix 10 and
 * out-of-range radixes go to FormatInteger instead.
 */
#include "engine/builtins/number/radix_text.h"

#include "engine/conversions/number_format.h"

#include <algorithm>

namespace lumox::corelib {

std::string IntegerInRadix(std::int64_t value, std::int64_t radix) {
    if (radix < 2 || radix > 36 || radix == 10) return FormatInteger(value);
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // With radix 16, -1 becomes 2^64 - 1 and gives sixteen "f".
    auto bits = static_cast<std::uint64_t>(value);
    const auto base = static_cast<std::uint64_t>(radix);
    std::string digits;
    // The body runs once even for 0, giving "0".
    do {
        digits += kDigits[bits % base];
        bits /= base;
    } while (bits != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace lumox::corelib
