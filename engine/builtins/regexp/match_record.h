// The engine-wide record of the last match, shared by every RegExp object of an engine, and the
// class properties read from it (RegExp.$1 ... $9, lastMatch, lastParen, leftContext,
// rightContext). The last input itself is an engine value kept by the caller: a script may change
// a mutable string after the search, so every reader takes the input's current text and checks
// the positions against it.
#pragma once

#include "engine/builtins/regexp/compiled_expression.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::regexp {

inline constexpr std::size_t kMatchPairCount = 256;

struct MatchRecord {
    // Pair 0 the whole match, pair k group k, in the last input.
    std::array<MatchPair, kMatchPairCount> pairs;

    // Every pair "not set": what the recording searches do before searching.
    void Clear() { pairs.fill(MatchPair{}); }
};

enum class MatchProperty {
    kGroup1, kGroup2, kGroup3, kGroup4, kGroup5, kGroup6, kGroup7, kGroup8, kGroup9,
    kLastMatch, kLastParen, kLeftContext, kRightContext,
};

// The property's text, or nullopt for null. input is the last input's text, or nullopt when the
// last input is not a string (before the first recording search it is undefined).
std::optional<std::u16string> ReadMatchProperty(const MatchRecord& record,
                                                std::optional<std::u16string_view> input,
                                                MatchProperty property);

// The number of the last group in the unbroken run of groups 1, 2, 3 ... (at most 255) whose
// pair is set and, when limit is given, starts before limit and ends within it; 0 when group 1
// already breaks the run.
std::size_t LastGroupOfRun(std::span<const MatchPair> pairs,
                           std::optional<std::size_t> limit = std::nullopt);

} // namespace lumox::regexp
