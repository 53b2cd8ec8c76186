// The format text of Number.format, read without any C library: literal text around exactly one
// conversion "%[flags][width][.precision][I64]type", "%%" standing for a percent sign. A width or
// precision taken from an argument ("*"), a second conversion, any other type ("%s", "%n", ...)
// or another size prefix makes the text unusable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::corelib {

struct FormatSpec {
    std::u16string before;  // literal text, "%%" already a single "%"
    std::u16string after;
    bool leftAlign = false;  // '-'
    bool plusSign = false;   // '+'
    bool spaceSign = false;  // ' '
    bool alternate = false;  // '#'
    bool zeroPad = false;    // '0'
    int width = 0;
    int precision = -1;      // -1: none given
    bool size64 = false;     // "I64"
    char type = 0;           // d i u o x X for integers, e E f g G for doubles

    bool isIntegerType() const;
};

// Widths and precisions beyond this could only give a result longer than Number.format allows.
inline constexpr int kMaxFormatLength = 255;

std::optional<FormatSpec> ParseFormatSpec(std::u16string_view text);

} // namespace lumox::corelib
