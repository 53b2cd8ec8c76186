/*
 * Splits a received byte block into owned strings without reading past its size, and checks an
 * answer against the room left in the channel.
 */
#include "shell/bridge/copy_data_block.h"

#include <cstring>

namespace lumox::bridge {

std::optional<ProgramCall> parseCopyDataBlock(const void* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    const char* bytes = static_cast<const char*>(data);
    std::vector<std::string> texts;
    std::size_t at = 0;
    for (;;) {
        if (at >= size) return std::nullopt;  // no closing empty text inside the block
        const void* end = std::memchr(bytes + at, '\0', size - at);
        if (end == nullptr) return std::nullopt;
        const std::size_t length = static_cast<const char*>(end) - (bytes + at);
        // An empty text closes the list wherever it stands, and the bytes after it are not read.
        if (length == 0) break;
        texts.emplace_back(bytes + at, length);
        at += length + 1;
    }
    if (texts.size() < 2) return std::nullopt;
    ProgramCall call;
    call.channel = std::move(texts[0]);
    call.function = std::move(texts[1]);
    call.arguments.assign(std::make_move_iterator(texts.begin() + 2), std::make_move_iterator(texts.end()));
    return call;
}

std::string channelText(const std::string& result) {
    // The longest answer that fits has 65531 bytes: 65531 + 4 + 1 = 65536. A longer one becomes
    // empty rather than being cut.
    if (result.size() + kChannelTextOffset + 1 > kChannelSize) return {};
    return result;
}

} // namespace lumox::bridge
