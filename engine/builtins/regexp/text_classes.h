// Character classes and simple case mappings of UTF-16 units, the same in every build: regular
// expressions match letters, digits and case-insensitive text by these tables, not by the C
// library's locale, which differs between the C libraries the engine is built with.
#pragma once

#include <cstdint>

namespace lumox::regexp {

enum TextClass : std::uint16_t {
    kUpper = 1 << 0,   // Unicode Lu and Lt
    kLower = 1 << 1,   // Ll
    kAlpha = 1 << 2,   // every letter (L*)
    kDigit = 1 << 3,   // decimal digits of every script (Nd)
    kXdigit = 1 << 4,  // 0-9, a-f, A-F
    kSpace = 1 << 5,   // Unicode White_Space
    kBlank = 1 << 6,   // tab and the space separators (Zs)
    kPunct = 1 << 7,   // punctuation and symbols (P*, S*), as the C locale classes ASCII
    kCntrl = 1 << 8,   // Cc
    kPrint = 1 << 9,   // graph and the space separators
    kGraph = 1 << 10,  // letters, marks, numbers, punctuation, symbols, private use
};

// The TextClass bits of a unit; values above 0xFFFF (no UTF-16 unit) have none.
std::uint16_t TextClassesOf(std::uint32_t unit);

// The simple (one-unit) lower- and upper-case mapping; other units map to themselves.
std::uint32_t LowerCaseUnit(std::uint32_t unit);
std::uint32_t UpperCaseUnit(std::uint32_t unit);

} // namespace lumox::regexp
