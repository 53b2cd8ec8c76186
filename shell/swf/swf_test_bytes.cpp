/*
 * Serialises a TestMovie into the bytes of a SWF file. BuildSwf packs the rectangle as bits, then
 * appends rate, count and tags with the low byte first. The eight plain bytes are made after that,
 * as the stored length depends on the finished body, and only what follows them is compressed.
 */
#include "shell/swf/swf_test_bytes.h"

#include <stdexcept>

#include <zlib.h>

namespace lumox::swf::test {

namespace {

class BitWriter {
public:
    // Appends the low count bits, highest first, opening a zero byte whenever the last one is
    // full; write(15, 5) on an empty writer leaves 0x78. A count of 0 writes nothing.
    void write(std::uint32_t value, unsigned count) {
        for (unsigned i = count; i-- > 0;) {
            if (bit_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1u)
                bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (bit_ % 8));
            ++bit_;
        }
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bit_ = 0;
};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> BuildSwf(const TestMovie& movie) {
    BitWriter bits;
    bits.write(movie.rectBits, 5);
    for (std::int32_t v : {movie.rect.xMin, movie.rect.xMax, movie.rect.yMin, movie.rect.yMax})
        bits.write(static_cast<std::uint32_t>(v), movie.rectBits);
    // The unused low bits of the last byte stay 0, so the rate starts on a whole byte.
    std::vector<std::uint8_t> body = bits.take();
    Put16(body, movie.rate88);
    Put16(body, movie.frameCount);
    for (const TestTag& tag : movie.tags) {
        // 0x3F in the length bits announces the long form, so data of 63 bytes already needs it.
        if (tag.data.size() < 0x3F && !tag.longForm) {
            Put16(body, static_cast<unsigned>(tag.code) << 6 | static_cast<unsigned>(tag.data.size()));
        } else {
            Put16(body, static_cast<unsigned>(tag.code) << 6 | 0x3F);
            Put32(body, static_cast<std::uint32_t>(tag.data.size()));
        }
        body.insert(body.end(), tag.data.begin(), tag.data.end());
    }

    std::vector<std::uint8_t> file{static_cast<std::uint8_t>(movie.compressed ? 'C' : 'F'), 'W', 'S', movie.version};
    Put32(file, movie.storedLength ? movie.storedLength : static_cast<std::uint32_t>(8 + body.size()));
    if (!movie.compressed) {
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // compress takes packedSize as the room available and sets it to the bytes written.
    if (compress(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    file.insert(file.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return file;
}

} // namespace lumox::swf::test
