// A whole SWF movie as the stand-in control and the player need it: the header, the
// uncompressed bytes after byte 8, the background colour and each frame's tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/swf/swf_header.h"

namespace lumox::swf {

enum TagCode : std::uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDoAction = 12,
    kTagSetBackgroundColor = 9,
    kTagFrameLabel = 43,
};

struct Tag {
    std::uint16_t code = 0;
    std::size_t offset = 0; // of the tag's data in Movie::body
    std::size_t length = 0;
};

// The tags up to and including one ShowFrame; tags after the last ShowFrame form a last frame.
struct Frame {
    std::vector<Tag> tags;
};

struct Movie {
    Header header;
    std::vector<std::uint8_t> body; // file bytes from offset 8, inflated for CWS
    std::optional<std::uint32_t> backgroundRgb; // 0x00RRGGBB from the first SetBackgroundColor
    std::vector<Frame> frames;
    bool truncated = false; // the data ended inside a tag, before End, or the stream ended early

    std::span<const std::uint8_t> data(const Tag& tag) const {
        return std::span<const std::uint8_t>(body).subspan(tag.offset, tag.length);
    }
};

struct MovieResult {
    std::optional<Movie> movie;
    std::string error;
};

// Movies larger than this (uncompressed) are read only this far and marked truncated.
constexpr std::size_t kDefaultMaxBody = 64 * 1024 * 1024;

MovieResult ReadMovie(std::span<const std::uint8_t> file, std::size_t maxBody = kDefaultMaxBody);

} // namespace lumox::swf
