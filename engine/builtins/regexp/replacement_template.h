// The expansion of a replacement template for one match of String.replace with a RegExp.
#pragma once

#include "engine/builtins/regexp/compiled_expression.h"

#include <span>
#include <string>
#include <string_view>

namespace lumox::regexp {

// One match seen by the replace loop: the searched remainder and the match pairs, with positions
// relative to the remainder's start.
struct ReplacementMatch {
    std::u16string_view remainder;
    std::span<const MatchPair> pairs;  // pair 0 the whole match
};

// Appends template to out, left to right: "$$" "$", "$&" the match, "$`" the remainder before
// the match, "$'" the remainder after it, "$+" the last group of the unbroken run of set groups
// 1, 2, 3 ..., "$1" to "$9" a single-digit group (nothing when it did not take part); "$" with any
// other unit, and a final "$", are copied unchanged.
void ExpandReplacement(std::u16string_view replacement, const ReplacementMatch& match,
                       std::u16string& out);

} // namespace lumox::regexp
