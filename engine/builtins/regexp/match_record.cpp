/*
 * Turns recorded positions back into text. ReadMatchProperty chooses the pair for a property and
 * cuts it from the input as it is now, which may be shorter than the text that was searched; a
 * pair that is unset or no longer fits gives nullopt. For lastParen, LastGroupOfRun picks the
 * group first.
 */
#include "engine/builtins/regexp/match_record.h"

namespace lumox::regexp {
namespace {

std::optional<std::u16string> PairText(std::u16string_view input, const MatchPair& pair) {
    // Comparing the end alone is enough because a recorded pair never starts after its end.
    if (!pair.IsSet() || static_cast<std::size_t>(pair.end) > input.size()) {
        return std::nullopt;
    }
    return std::u16string(input.substr(pair.start, pair.end - pair.start));
}

} // namespace

std::size_t LastGroupOfRun(std::span<const MatchPair> pairs, std::optional<std::size_t> limit) {
    std::size_t last = 0;
    for (std::size_t k = 1; k < pairs.size() && k < kMatchPairCount; ++k) {
        const MatchPair& pair = pairs[k];
        if (!pair.IsSet()) {
            break;
        }
        // An empty group at the very end breaks the run: {3, 3} fails with limit 3, while {2, 3}
        // passes.
        if (limit && (static_cast<std::size_t>(pair.start) >= *limit ||
                      static_cast<std::size_t>(pair.end) > *limit)) {
            break;
        }
        last = k;
    }
    return last;
}

std::optional<std::u16string> ReadMatchProperty(const MatchRecord& record,
                                                std::optional<std::u16string_view> input,
                                                MatchProperty property) {
    if (!input) {
        return std::nullopt;
    }
    const MatchPair& whole = record.pairs[0];
    switch (property) {
    case MatchProperty::kLastMatch:
        return PairText(*input, whole);
    case MatchProperty::kLastParen: {
        if (!PairText(*input, whole)) {
            return std::nullopt;
        }
        std::size_t group = LastGroupOfRun(record.pairs, input->size());
        // Group 0 means no usable group; reading its pair would return the whole match.
        return group == 0 ? std::nullopt : PairText(*input, record.pairs[group]);
    }
    case MatchProperty::kLeftContext:
        if (!PairText(*input, whole)) {
            return std::nullopt;
        }
        return std::u16string(input->substr(0, whole.start));
    case MatchProperty::kRightContext:
        // Rejects the -1 of a cleared record before the cast. An end equal to the size passes and
        // gives an empty text.
        if (whole.end < 0 || static_cast<std::size_t>(whole.end) > input->size()) {
            return std::nullopt;
        }
        return std::u16string(input->substr(whole.end));
    default: {
        // Relies on the nine group enumerators being consecutive: kGroup1 gives pair 1, kGroup9
        // pair 9.
        auto group = static_cast<std::size_t>(property) - static_cast<std::size_t>(MatchProperty::kGroup1) + 1;
        return PairText(*input, record.pairs[group]);
    }
    }
}

} // namespace lumox::regexp
