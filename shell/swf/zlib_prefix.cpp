/*
 * Runs zlib's inflate in a loop over one growing buffer and reports why it stopped. Each round
 * checks the limit, adds space if the buffer is full and inflates into it; whatever came out
 * before an error is kept.
 */
#include "shell/swf/zlib_prefix.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace lumox::swf {

namespace {
constexpr std::size_t kGrowthStep = 64 * 1024;
}

InflatedPrefix InflatePrefix(std::span<const std::uint8_t> input, std::size_t limit) {
    InflatedPrefix result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return result;
    // zlib counts input in 32-bit units; a larger input is cut, which only shortens the output.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size(), UINT_MAX));

    std::size_t produced = 0;
    for (;;) {
        // Checked before growing, so a limit of 0 ends here with no bytes.
        if (produced == limit) {
            result.end = InflateEnd::Limit;
            break;
        }
        if (produced == result.bytes.size())
            result.bytes.resize(produced + std::min(kGrowthStep, limit - produced));
        stream.next_out = result.bytes.data() + produced;
        // At most kGrowthStep, so it fits uInt.
        stream.avail_out = static_cast<uInt>(result.bytes.size() - produced);
        const int status = inflate(&stream, Z_NO_FLUSH);
        produced = result.bytes.size() - stream.avail_out;
        if (status == Z_STREAM_END) {
            result.end = InflateEnd::StreamEnd;
            break;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            result.end = InflateEnd::InputEnded;
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result.end = InflateEnd::Corrupt;
            break;
        }
        // A full buffer with no input left is not yet the end: zlib may still hold output, so the
        // loop gives it another round.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            result.end = InflateEnd::InputEnded;
            break;
        }
    }
    inflateEnd(&stream);
    result.bytes.resize(produced);
    return result;
}

} // namespace lumox::swf
