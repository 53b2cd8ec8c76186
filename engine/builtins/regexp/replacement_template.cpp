/*
 * Copies a replacement text to the output unit by unit and puts in parts of one match where a
 * dollar escape asks for them. All positions count from the start of the remainder, so the caller
 * has to rebase the pairs first. Pair 0 must be present and set, because it is read without a
 * check.
 */
#include "engine/builtins/regexp/replacement_template.h"

#include "engine/builtins/regexp/match_record.h"

namespace lumox::regexp {
namespace {

void AppendPair(const ReplacementMatch& match, std::size_t k, std::u16string& out) {
    // A group number the pattern does not have and a group that took no part both append nothing.
    if (k < match.pairs.size() && match.pairs[k].IsSet()) {
        const MatchPair& pair = match.pairs[k];
        out.append(match.remainder.substr(pair.start, pair.end - pair.start));
    }
}

} // namespace

void ExpandReplacement(std::u16string_view replacement, const ReplacementMatch& match,
                       std::u16string& out) {
    const MatchPair& whole = match.pairs[0];
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        char16_t unit = replacement[i];
        if (unit != u'$' || i + 1 == replacement.size()) {
            out += unit;
            continue;
        }
        char16_t escape = replacement[++i];
        if (escape == u'$') {
            out += u'$';
        } else if (escape == u'&') {
            AppendPair(match, 0, out);
        } else if (escape == u'`') {
            out.append(match.remainder.substr(0, whole.start));
        } else if (escape == u'\'') {
            out.append(match.remainder.substr(whole.end));
        } else if (escape == u'+') {
            std::size_t group = LastGroupOfRun(match.pairs);
            // 0 means there is no such run; passing it on would insert the whole match.
            if (group != 0) {
                AppendPair(match, group, out);
            }
        } else if (escape >= u'1' && escape <= u'9') {
            // Only one digit is taken: "$12" is group 1 followed by a plain 2.
            AppendPair(match, escape - u'0', out);
        } else {
            out += u'$';
            out += escape;
        }
    }
}

} // namespace lumox::regexp
