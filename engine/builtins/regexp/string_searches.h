// The four searches the String methods match, replace, search and split hand over when their
// argument is a RegExp object. Each works on the string's UTF-16 units and gives a plain result
// that the binding turns into script values.
#pragma once

#include "engine/builtins/regexp/match_record.h"
#include "engine/builtins/regexp/regexp_object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::regexp {

// text.match(re). The binding stores a copy of text as the last input first.
// Not global: exec's result (null or one match with its groups; the binding sets "index" and
// "input" on the array). Global: the texts of every match (an empty array when there is none, so
// never null), stepping one unit past each empty match; lastIndex ends as 0 and the record
// describes the last match found.
struct StringMatchResult {
    bool isNull = false;                        // the non-global form found nothing
    std::vector<std::u16string> elements;
    std::optional<std::int32_t> index;          // set for the non-global form's match

    friend bool operator==(const StringMatchResult&, const StringMatchResult&) = default;
};
StringMatchResult StringMatch(RegExp& regexp, MatchRecord& record, std::u16string_view text);

// text.replace(re, replacement). The binding stores a copy of text as the last input first.
// Each remainder is searched as a text of its own; empty matches are stepped over, never
// replaced; the non-global form starts at lastIndex and replaces the first non-empty match.
// A global object ends with lastIndex 0. The record describes the last match found.
std::u16string StringReplace(RegExp& regexp, MatchRecord& record, std::u16string_view text,
                             std::u16string_view replacement);

// text.search(re). The binding stores a copy of text as the last input first.
// The start of the match from min(lastIndex, length), or -1; a global object moves lastIndex to
// the match's end, or to 0.
std::int32_t StringSearch(RegExp& regexp, MatchRecord& record, std::u16string_view text);

// text.split(re, limit), limit taken as unsigned 32-bit (2147483647 when the script gave no
// integer). Records no last input and changes neither the record nor lastIndex.
std::vector<std::u16string> StringSplit(const RegExp& regexp, std::u16string_view text,
                                        std::uint32_t limit);

} // namespace lumox::regexp
