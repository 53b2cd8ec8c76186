// Reads the DoAction records the stand-in understands: Push (strings and integers), SetVariable,
// GetURL, Play, Stop, GotoFrame and End. Other records are returned as skipped, by their length.
// A record that runs past the data ends the list; nothing is read out of bounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumox::standin {

struct Action {
    enum Kind { Push, SetVariable, GetUrl, Play, Stop, GotoFrame, Skipped } kind = Skipped;
    std::uint8_t code = 0;
    std::vector<std::string> values; // Push: the values as text; GetUrl: url, target
    std::uint16_t frame = 0;         // GotoFrame: 0-based
    std::string note;                // Skipped: why
};

std::vector<Action> ReadActions(std::span<const std::uint8_t> data);

} // namespace lumox::standin
