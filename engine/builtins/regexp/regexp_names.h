// The names the RegExp class answers, in the order of its name table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lumox::regexp {

// The enumerators are unnumbered, so each value is its place in kRegExpNames: kUnderscore is 9 and
// finds "$_", kTest is 22 and finds "test".
enum class RegExpName : std::size_t {
    k1, k2, k3, k4, k5, k6, k7, k8, k9,
    kUnderscore, kInput, kLastMatch, kLastParen, kLeftContext, kMultiline, kRightContext,
    kGlobal, kIgnoreCase, kLastIndex, kSource, kCompile, kExec, kTest,
};

// Keep in step with RegExpName; a string left out would leave an empty view at the end, not a
// compile error.
inline constexpr std::array<std::string_view, 23> kRegExpNames = {
    "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$9",
    "$_", "input", "lastMatch", "lastParen", "leftContext", "multiline", "rightContext",
    "global", "ignoreCase", "lastIndex", "source", "compile", "exec", "test",
};

inline constexpr std::string_view NameText(RegExpName name) {
    return kRegExpNames[static_cast<std::size_t>(name)];
}

} // namespace lumox::regexp
