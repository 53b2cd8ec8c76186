// The C decimal conversion: leading white space, an optional sign, digits with an optional point,
// and an optional exponent marked 'e', 'E', 'd' or 'D'. Correctly rounded and identical in every
// build; overflow gives an infinity and underflow a zero of the right sign.
#pragma once

#include <cstddef>
#include <string_view>

namespace lumox {

struct DecimalParse {
    double value = 0.0;
    std::size_t consumed = 0;  // 0 when the text does not start with a number
};

DecimalParse ParseDecimal(std::u16string_view text);

} // namespace lumox
