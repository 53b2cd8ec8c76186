/*
 * Compresses, inflates and checksums whole buffers with zlib. Both directions share the loop in
 * `run`, which feeds input and collects output in chunks until zlib reports the end, an error
 * occurs or the output limit would be passed. The callers own the z_stream: they initialise it
 * before `run` and end it afterwards on each path, turning a failed allocation into nullopt.
 */
#include "hostlib/streams/zlib_buffer.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace lumox::streams {

namespace {

constexpr std::size_t kChunk = 4096;

// Input is handed to zlib 4096 bytes at a time and output collected 4096 bytes at a time, as
// the stream classes always did; `step` is deflate or inflate.
template <typename Step>
std::optional<Bytes> run(z_stream& z, std::span<const std::uint8_t> input, std::size_t maxOutput,
                         bool inflating, Step step) {
    Bytes output;
    std::uint8_t chunk[kChunk];
    std::size_t fed = 0;
    bool finished = false;
    while (!finished) {
        // Refills only when zlib has used up the previous piece, since next_in still points into
        // it. The cast is there because zlib declares the pointer non-const.
        if (z.avail_in == 0 && fed < input.size()) {
            const std::size_t n = std::min(kChunk, input.size() - fed);
            z.next_in = const_cast<Bytef*>(input.data() + fed);
            z.avail_in = uInt(n);
            fed += n;
        }
        // Stays true once the last piece is handed over, so deflate keeps getting Z_FINISH until
        // it ends. Empty input starts with it and still yields a valid stream.
        const bool lastInput = fed == input.size();
        z.next_out = chunk;
        z.avail_out = kChunk;
        const int flush = inflating ? Z_NO_FLUSH : (lastInput ? Z_FINISH : Z_NO_FLUSH);
        const int status = step(&z, flush);
        const std::size_t produced = kChunk - z.avail_out;
        // The output never exceeds maxOutput, so this subtraction can't wrap.
        if (produced > maxOutput - output.size()) return std::nullopt;
        output.insert(output.end(), chunk, chunk + produced);
        if (status == Z_STREAM_END) {
            finished = true;
        } else if (status == Z_BUF_ERROR) {
            // No progress possible: done when deflate has nothing pending, else the input of
            // inflate ended before its stream did.
            if (inflating || !lastInput) return std::nullopt;
            finished = true;
        } else if (status != Z_OK) {
            return std::nullopt;
        }
    }
    return output;
}

} // namespace

std::optional<Bytes> zlibCompress(std::span<const std::uint8_t> bytes, int level, std::size_t maxOutput) {
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return std::nullopt;
    std::optional<Bytes> result;
    // Growing the output may throw; catching it here lets deflateEnd still free zlib's state.
    try {
        result = run(z, bytes, maxOutput, false, [](z_stream* s, int flush) { return deflate(s, flush); });
    } catch (const std::bad_alloc&) {
        result.reset();
    }
    deflateEnd(&z);
    return result;
}

std::optional<Bytes> zlibUncompress(std::span<const std::uint8_t> bytes, std::size_t maxOutput) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    std::optional<Bytes> result;
    try {
        result = run(z, bytes, maxOutput, true, [](z_stream* s, int flush) { return inflate(s, flush); });
    } catch (const std::bad_alloc&) {
        result.reset();
    }
    inflateEnd(&z);
    return result;
}

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // Each call continues from the previous checksum, so the pieces give the same result as one
    // pass.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, uInt(n));
    }
    return std::uint32_t(crc);
}

} // namespace lumox::streams
