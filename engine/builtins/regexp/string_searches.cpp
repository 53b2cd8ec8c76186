/*
 * Walks a text with a RegExp's expression for the String operations match, replace, search and
 * split. Match goes through Exec and lets lastIndex drive the walk, while the other three call
 * Search with a start they work out themselves. One SearchText serves all steps of a call. Match,
 * replace and search clear the caller's record first, so that a failed search shows nothing of an
 * earlier one. Each loop has to step past empty matches itself, or it would find the same one
 * without end.
 */
#include "engine/builtins/regexp/string_searches.h"

#include "engine/builtins/regexp/replacement_template.h"

#include <algorithm>

namespace lumox::regexp {

StringMatchResult StringMatch(RegExp& regexp, MatchRecord& record, std::u16string_view text) {
    // Cleared once here and then left alone through kKeep; clearing at each step would let the
    // last, failing search of a global walk erase the match before it.
    record.Clear();
    SearchText searched(text);
    StringMatchResult result;
    if (!regexp.global()) {
        std::optional<ExecResult> match = regexp.Exec(record, searched, RecordUse::kKeep);
        if (!match) {
            result.isNull = true;
            return result;
        }
        result.elements = std::move(match->elements);
        result.index = match->index;
        return result;
    }
    regexp.setLastIndex(0);
    for (;;) {
        std::uint32_t before = regexp.lastIndex();
        std::optional<ExecResult> match = regexp.Exec(record, searched, RecordUse::kKeep);
        if (!match) {
            // Exec has already set a global lastIndex back to 0 on this path.
            break;
        }
        result.elements.push_back(std::move(match->elements[0]));
        // The match ended where the search began, so it was empty, and the next search would find
        // it again.
        if (regexp.lastIndex() == before) {
            regexp.setLastIndex(before + 1);
        }
        // Exec clamps its start to the length, so going on from beyond the end would find the
        // empty match at the end again and never finish. "x*" on "abc" gives four empty strings,
        // at 0 to 3, and leaves here with lastIndex 4.
        if (regexp.lastIndex() > text.size()) {
            regexp.setLastIndex(0);
            break;
        }
    }
    return result;
}

std::u16string StringReplace(RegExp& regexp, MatchRecord& record, std::u16string_view text,
                             std::u16string_view replacement) {
    record.Clear();
    SearchText searched(text);
    std::u16string result;
    std::size_t start = 0;  // where the remainder begins in text
    if (!regexp.global()) {
        // Units before lastIndex are copied unsearched; a global object ignores its lastIndex and
        // starts at 0.
        start = std::min<std::size_t>(regexp.lastIndex(), text.size());
        result.append(text.substr(0, start));
    }
    MatchRecord match;
    std::size_t replaced = 0;
    // An empty remainder is not searched, so an empty text comes back unchanged even when the
    // pattern could match it.
    while (start < text.size()) {
        if (!regexp.Search(searched, start, match.pairs)) {
            break;
        }
        // The search gives positions in the whole text; the record keeps them so, the template
        // sees them relative to the remainder.
        record = match;
        for (MatchPair& pair : match.pairs) {
            if (pair.IsSet()) {
                pair.start -= static_cast<std::int32_t>(start);
                pair.end -= static_cast<std::int32_t>(start);
            }
        }
        std::u16string_view remainder = text.substr(start);
        const MatchPair& whole = match.pairs[0];
        result.append(remainder.substr(0, whole.start));
        // An empty match copies the unit behind it and moves on: non-global "x*" on "abxc" copies
        // a and b this way, then replaces x.
        if (whole.start == whole.end) {
            if (static_cast<std::size_t>(whole.end) < remainder.size()) {
                result += remainder[whole.end];
                start += whole.end + 1;
            } else {
                start = text.size();
            }
        } else {
            ++replaced;
            ExpandReplacement(replacement, {remainder, match.pairs}, result);
            start += whole.end;
        }
        if (!regexp.global() && replaced != 0) {
            break;
        }
    }
    // Adds what no step has copied: the whole text when nothing matched, nothing when start has
    // reached the end.
    result.append(text.substr(start));
    if (regexp.global()) {
        regexp.setLastIndex(0);
    }
    return result;
}

std::int32_t StringSearch(RegExp& regexp, MatchRecord& record, std::u16string_view text) {
    record.Clear();
    SearchText searched(text);
    bool found = regexp.Search(searched, std::min<std::size_t>(regexp.lastIndex(), text.size()),
                               record.pairs);
    if (regexp.global()) {
        regexp.setLastIndex(found ? static_cast<std::uint32_t>(record.pairs[0].end) : 0);
    }
    return found ? record.pairs[0].start : -1;
}

std::vector<std::u16string> StringSplit(const RegExp& regexp, std::u16string_view text,
                                        std::uint32_t limit) {
    std::vector<std::u16string> pieces;
    if (limit == 0) {
        return pieces;
    }
    SearchText searched(text);
    std::size_t pos = 0;
    std::size_t pieceStart = 0;
    // Room for the whole match only, so groups never become pieces.
    MatchPair match[1];
    // pos may equal the length, which lets an empty match at the end still cut: "x*" on "ab" gives
    // "", "a", "b" and "".
    while (pieces.size() < limit && pos <= text.size()) {
        if (!regexp.Search(searched, pos, match)) {
            break;
        }
        auto start = static_cast<std::size_t>(match[0].start);
        auto end = static_cast<std::size_t>(match[0].end);
        pieces.emplace_back(text.substr(pieceStart, start - pieceStart));
        pieceStart = end;
        pos = end != pos ? end : pos + 1;
    }
    // The tail counts against the limit: "a-b-c" cut at "-" with limit 2 gives "a" and "b", and
    // "c" is dropped.
    if (pieces.size() < limit) {
        pieces.emplace_back(text.substr(pieceStart));
    }
    return pieces;
}

} // namespace lumox::regexp
