// The digit parser shared by ToNumber and parseInt: optional white space and sign, an automatic
// or given radix, then digits '0'-'9', 'a'-'z', 'A'-'Z' below the radix. Values below 2^63 are
// integers; beyond that the result is a double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumox {

struct DigitParse {
    enum class Kind { None, Integer, Double };
    Kind kind = Kind::None;
    std::int64_t integer = 0;  // Kind::Integer
    double real = 0.0;         // Kind::Double
    std::size_t end = 0;       // index just past the last digit; 0 for Kind::None
};

// radix 0 = automatic ("0x"/"0X" is 16, a leading "0" is 8, otherwise 10); 2..36 as given, with a
// "0x"/"0X" prefix skipped for 16. Any other radix parses nothing.
DigitParse ParseDigits(std::u16string_view text, int radix);

// C white space: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace lumox
