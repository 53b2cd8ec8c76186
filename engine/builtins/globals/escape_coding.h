// escape / unescape: the old percent coding of UTF-16 units ("%XX" below 0x100, "%uXXXX" above).
#pragma once

#include <string>
#include <string_view>

namespace lumox::corelib {

// Units in "A-Za-z0-9@*_+-./" are copied; other units below 0x100 become "%XX", the rest "%uXXXX"
// (upper-case hex digits).
std::u16string Escape(std::u16string_view text);
// "%uXXXX" (all five characters present) and "%XX" become their unit, hex digits of either case;
// anything else, a stray "%" included, is copied.
std::u16string Unescape(std::u16string_view text);

// 0-15 for a hex digit of either case, -1 otherwise (shared with the URI decoding).
int HexDigitValue(char16_t c);
// Appends "%" and two upper-case hex digits.
void AppendPercentByte(std::u16string& out, unsigned byte);

} // namespace lumox::corelib
