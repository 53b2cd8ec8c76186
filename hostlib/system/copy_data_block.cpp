/*
 * Packs a script call into one run of NUL-terminated texts, unpacks it again, and bounds the
 * answer that comes back through the shared channel. The first empty text ends the run, so the
 * builder refuses the texts the parser would misread. The functions share no state and return
 * copies, so a result outlives the block or view it was read from.
 */
#include "hostlib/system/copy_data_block.h"

#include <algorithm>
#include <cstring>

namespace lumox::system {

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
        if (length == 0) break;
        texts.emplace_back(bytes + at, length);
        // Steps over the text and its NUL: in "chan\0f\0\0" `at` goes 0, 5, 7, and the empty text
        // at 7 ends the loop.
        at += length + 1;
    }
    if (texts.size() < 2) return std::nullopt;
    ProgramCall call;
    call.channel = std::move(texts[0]);
    call.function = std::move(texts[1]);
    call.arguments.assign(std::make_move_iterator(texts.begin() + 2), std::make_move_iterator(texts.end()));
    return call;
}

std::optional<std::string> buildCopyDataBlock(std::string_view channel, std::string_view function,
                                              const std::vector<std::string>& arguments) {
    const auto fits = [](std::string_view text) { return !text.empty() && text.find('\0') == std::string_view::npos; };
    if (!fits(channel) || !fits(function) || !std::all_of(arguments.begin(), arguments.end(), fits)) return std::nullopt;
    std::string block;
    const auto add = [&block](std::string_view text) {
        block += text;
        block += '\0';
    };
    add(channel);
    add(function);
    for (const std::string& argument : arguments) add(argument);
    block += '\0';
    return block;
}

std::vector<std::string> splitCallArguments(std::string_view text) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        if (comma > 0) pieces.emplace_back(text.substr(0, comma));
        // The last piece has no comma to drop, so the step is held to the text's size;
        // remove_prefix past the end is undefined.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return pieces;
}

std::string channelText(const std::string& result) {
    if (result.size() > kChannelTextMax) return {};
    return result;
}

std::optional<std::string> channelAnswer(const char* view, std::size_t viewSize, long length) {
    // The sign is tested before the cast below, which would turn -1 into a huge count, and the
    // view size before the subtraction, which would wrap.
    if (view == nullptr || length <= 0 || viewSize <= kChannelTextOffset) return std::nullopt;
    const char* text = view + kChannelTextOffset;
    const std::size_t most = std::min({static_cast<std::size_t>(length), kChannelTextMax, viewSize - kChannelTextOffset});
    const void* nul = std::memchr(text, '\0', most);
    const std::size_t size = nul != nullptr ? static_cast<const char*>(nul) - text : most;
    if (size == 0) return std::nullopt;
    return std::string(text, size);
}

} // namespace lumox::system
