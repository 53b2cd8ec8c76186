// What a movie variable's text means to a script: "true", "false" and "undefined" are those
// values; a text the C library reads completely as a 32-bit integer (base from its prefix: 0x
// hexadecimal, 0 octal, else decimal) is that integer; one it reads completely as a double is
// that number; anything else stays text. The width is 32 bits in both trees, so that a value the
// player's long cannot hold is read as a double rather than clamped.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumox::objects {

struct MovieText {
    enum class Kind { Text, True, False, Undefined, Integer, Double } kind = Kind::Text;
    std::int32_t integer = 0;
    double number = 0;
};

MovieText ReadMovieText(std::u16string_view text);

} // namespace lumox::objects
