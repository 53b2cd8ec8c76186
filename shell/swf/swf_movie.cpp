/*
 * Splits a SWF file into its header and its frames of tags. ReadMovie first gets the bytes after
 * byte 8, inflated or copied up to maxBody, then has ParseHeader find where the tags start, and
 * WalkTags goes on from there. Tags hold offsets into the body rather than copies, so they mean
 * something only together with that Movie. An unreadable header gives an error; damage after it
 * keeps the tags read so far and sets truncated.
 */
#include "shell/swf/swf_movie.h"

#include <algorithm>

#include "shell/swf/zlib_prefix.h"

namespace lumox::swf {

namespace {

std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Walks the tags from the header's end; every length is checked against what is really there.
void WalkTags(Movie& movie) {
    const std::vector<std::uint8_t>& body = movie.body;
    std::size_t at = movie.header.tagsOffset;
    Frame current;
    bool ended = false;
    while (at + 2 <= body.size()) {
        // The low six bits are the length and the rest the code, low byte first: 0x43 0x02 is
        // 0x0243, code 9 with length 3.
        const unsigned codeAndLength = body[at] | body[at + 1] << 8;
        at += 2;
        Tag tag;
        tag.code = static_cast<std::uint16_t>(codeAndLength >> 6);
        tag.length = codeAndLength & 0x3F;
        if (tag.length == 0x3F) {
            if (body.size() - at < 4)
                break;
            tag.length = Little32(&body[at]);
            at += 4;
        }
        // The subtraction cannot wrap, as at never passes the body's end; at + tag.length could
        // where size_t has 32 bits.
        if (tag.length > body.size() - at)
            break; // a lying length: the tag is not all there
        tag.offset = at;
        at += tag.length;

        if (tag.code == kTagEnd) {
            ended = true;
            break;
        }
        if (tag.code == kTagSetBackgroundColor && tag.length >= 3 && !movie.backgroundRgb)
            movie.backgroundRgb = static_cast<std::uint32_t>(body[tag.offset]) << 16 |
                                  static_cast<std::uint32_t>(body[tag.offset + 1]) << 8 | body[tag.offset + 2];
        current.tags.push_back(tag);
        if (tag.code == kTagShowFrame) {
            movie.frames.push_back(std::move(current));
            current = Frame{};
        }
    }
    if (!current.tags.empty())
        movie.frames.push_back(std::move(current));
    if (!ended)
        movie.truncated = true;
}

} // namespace

MovieResult ReadMovie(std::span<const std::uint8_t> file, std::size_t maxBody) {
    MovieResult result;
    if (file.size() < 8) {
        result.error = "not a SWF file: shorter than 8 bytes";
        return result;
    }
    Movie movie;
    bool streamShort = false;
    if (file[0] == 'C') {
        InflatedPrefix inflated = InflatePrefix(file.subspan(8), maxBody);
        streamShort = inflated.end != InflateEnd::StreamEnd;
        movie.body = std::move(inflated.bytes);
    } else {
        const auto rest = file.subspan(8);
        movie.body.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), maxBody)));
        streamShort = rest.size() > maxBody;
    }
    HeaderResult header = ParseHeader(file.first(8), movie.body);
    if (!header.header) {
        result.error = std::move(header.error);
        return result;
    }
    movie.header = *header.header;
    WalkTags(movie);
    // Needed beside the walk's own check: the walk may have met End although the stream was cut or
    // damaged after it.
    if (streamShort)
        movie.truncated = true;
    result.movie = std::move(movie);
    return result;
}

} // namespace lumox::swf
