/*
 * Does the searching, replacing, splitting, case mapping and number reading for the string methods
 * on plain UTF-16 views, with no engine state. Text results are returned as new strings, so they
 * outlive the views passed in. Positions are counted in units, and -1 stands for not found.
 */
#include "engine/builtins/string/text_functions.h"

#include <algorithm>
#include <limits>

namespace lumox::text {

std::int64_t IndexOf(std::u16string_view text, std::u16string_view needle, std::int64_t from) {
    // A from equal to the size is let through so that an empty needle is found at the end.
    if (static_cast<std::uint64_t>(from) > text.size()) return -1;
    const std::size_t found = text.find(needle, static_cast<std::size_t>(from));
    return found == std::u16string_view::npos ? -1 : static_cast<std::int64_t>(found);
}

std::int64_t LastIndexOf(std::u16string_view text, std::u16string_view needle, std::int64_t from) {
    if (needle.size() > text.size()) return -1;
    // The size test above keeps this subtraction from wrapping. For needle "bc" in "abcabc", a
    // from of 6 is lowered to 4, where the match is.
    const std::size_t start = std::min<std::uint64_t>(static_cast<std::uint64_t>(from), text.size() - needle.size());
    const std::size_t found = text.rfind(needle, start);
    return found == std::u16string_view::npos ? -1 : static_cast<std::int64_t>(found);
}

std::u16string ReplaceText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                           bool all) {
    // find would match an empty pattern at the same position each time, so with all set the loop
    // would not end.
    if (pattern.empty()) return std::u16string(text);
    std::u16string result;
    std::size_t position = 0;
    for (;;) {
        const std::size_t found = text.find(pattern, position);
        if (found == std::u16string_view::npos) break;
        result.append(text.substr(position, found - position));
        result.append(replacement);
        position = found + pattern.size();
        if (!all) break;
    }
    result.append(text.substr(position));
    return result;
}

std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view separator, std::uint32_t limit) {
    std::vector<std::u16string> parts;
    if (separator.empty()) {
        const std::size_t count = std::min<std::size_t>(text.size(), limit);
        for (std::size_t i = 0; i < count; ++i) parts.emplace_back(1, text[i]);
        return parts;
    }
    std::size_t position = 0;
    while (parts.size() < limit) {
        const std::size_t found = text.find(separator, position);
        if (found == std::u16string_view::npos) break;
        parts.emplace_back(text.substr(position, found - position));
        position = found + separator.size();
    }
    // Splitting "a,b,c" by a comma with limit 2 stops at "a" and "b" and drops the rest; with
    // limit 3 the remainder "c" is added here.
    if (parts.size() < limit) parts.emplace_back(text.substr(position));
    return parts;
}

std::u16string ToLowerCase(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return result;
}

std::u16string ToUpperCase(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return result;
}

std::int32_t LeadingDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capped at 2147483648 on each step, so long digit runs cannot overflow; that is one above
        // kMax so that the negative branch can reach -2147483648, while the positive one is cut to
        // kMax.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - u'0'), kMax + 1);
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min(magnitude, kMax));
}

} // namespace lumox::text
