// The text algorithms of the String methods, on UTF-16 units compared exactly (no case folding).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::text {

// The first position p >= from where needle occurs, or -1; an empty needle is found at from
// when from <= the text's length. from must not be negative.
std::int64_t IndexOf(std::u16string_view text, std::u16string_view needle, std::int64_t from);
// The last position p <= from where needle occurs, or -1. from must not be negative.
std::int64_t LastIndexOf(std::u16string_view text, std::u16string_view needle, std::int64_t from);

// Replaces the first occurrence of pattern (every one when all is set) by replacement taken
// literally; the search goes on after each replaced occurrence. An empty pattern changes nothing.
std::u16string ReplaceText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                           bool all);

// At most limit parts: for an empty separator the first units one by one; otherwise the parts
// between occurrences, and when fewer than limit were found the remainder after the last one.
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view separator, std::uint32_t limit);

// Case mapping as the C locale does it: A-Z and a-z only, every other unit unchanged.
std::u16string ToLowerCase(std::u16string_view text);
std::u16string ToUpperCase(std::u16string_view text);

// The decimal number read from the start of text as the C library's wide-text integer
// conversion reads it with a 32-bit long: leading white space, a sign, digits; 0 when there are
// no digits, and the long range's ends on overflow.
std::int32_t LeadingDecimal(std::u16string_view text);

} // namespace lumox::text
