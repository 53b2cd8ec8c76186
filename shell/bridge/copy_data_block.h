// The data block another program sends with WM_COPYDATA to call a script function: NUL-terminated
// ANSI texts (the name of the sender's shared channel mapping, the function name, the arguments)
// closed by an empty text. The block comes from anywhere, so it is read only within its size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumox::bridge {

// The size of the channel mapping; the answer text goes at offset 4.
constexpr std::size_t kChannelSize = 65536;
constexpr std::size_t kChannelTextOffset = 4;

struct ProgramCall {
    std::string channel;
    std::string function;
    std::vector<std::string> arguments;
};

// None when a text is not terminated inside the block, the closing empty text is missing, or
// the channel or function name is missing or empty.
std::optional<ProgramCall> parseCopyDataBlock(const void* data, std::size_t size);

// The answer text as it goes into the channel: empty when it and its NUL would not fit after
// the offset.
std::string channelText(const std::string& result);

} // namespace lumox::bridge
