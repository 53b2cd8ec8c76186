// The call message of the channel between programs: the data block one program sends another with
// WM_COPYDATA to call a script function. NUL-terminated ANSI texts (the name of the sender's
// shared channel mapping, the function name, the arguments) closed by an empty text. The receiver
// writes the answer text into the sender's channel at offset 4; bytes 0-3 hold the listener's
// window. Both sides use this codec; a block comes from anywhere, so it is read only within its
// size, and the channel only within its view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::system {

// The size of the channel mapping; the answer text goes at offset 4.
constexpr std::size_t kChannelSize = 65536;
constexpr std::size_t kChannelTextOffset = 4;
// The longest answer: it and its NUL fill the channel after the offset.
constexpr std::size_t kChannelTextMax = kChannelSize - kChannelTextOffset - 1;

struct ProgramCall {
    std::string channel;
    std::string function;
    std::vector<std::string> arguments;
};

// None when a text is not terminated inside the block, the closing empty text is missing, or
// the channel or function name is missing or empty.
std::optional<ProgramCall> parseCopyDataBlock(const void* data, std::size_t size);

// The block for a call. None when it could not say what was asked: an empty channel or function
// name, an empty argument (it would close the list early) or a text holding a NUL.
std::optional<std::string> buildCopyDataBlock(std::string_view channel, std::string_view function,
                                              const std::vector<std::string>& arguments);

// The arguments of a call given as one text: split at ',', empty pieces skipped.
std::vector<std::string> splitCallArguments(std::string_view text);

// The answer text as it goes into the channel: empty when it and its NUL would not fit after
// the offset.
std::string channelText(const std::string& result);

// The answer the sender reads from its channel view of `viewSize` bytes after the receiver
// answered `length`: none unless the length is above 0 and the text at the offset is not empty;
// otherwise at most `length` bytes (and at most kChannelTextMax), ending at the first NUL and at
// the end of the view.
std::optional<std::string> channelAnswer(const char* view, std::size_t viewSize, long length);

} // namespace lumox::system
