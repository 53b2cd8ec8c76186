/*
 * Checks the chunked wrappers against zlib's own one-shot functions, in both directions, so that a
 * mistake shared by compress and uncompress can't hide in a round trip. The other tests cover the
 * accepted levels, damaged or cut streams, the output limit and the checksum. Inputs come from
 * `sample`, which gives the same bytes on each run.
 */
#include "hostlib/streams/zlib_buffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace lumox::streams {
namespace {

// Random bytes come from the top byte of a fixed-seed generator and barely compress; otherwise a
// 13-byte text repeats and compresses well.
Bytes sample(std::size_t size, bool random) {
    Bytes bytes(size);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = random ? std::uint8_t(state >> 24) : std::uint8_t("lumox stream "[i % 13]);
    }
    return bytes;
}

// zlib's own one-shot inflate, as the reference.
Bytes referenceUncompress(const Bytes& compressed, std::size_t size) {
    // The spare byte lets an output that is one too long show up in the comparison, and keeps the
    // buffer non-empty for size 0.
    Bytes out(size + 1);
    uLongf length = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, compressed.data(), uLong(compressed.size())), Z_OK);
    out.resize(length);
    return out;
}

TEST(ZlibBuffer, CompressesToStreamsZlibReadsAndBack) {
    // The sizes include no input, exactly one 4096-byte chunk, and inputs of many chunks.
    for (const Bytes& input : {Bytes{}, Bytes{'a'}, sample(4096, false), sample(100000, true),
                               sample(1 << 20, false)}) {
        const auto compressed = zlibCompress(input);
        ASSERT_TRUE(compressed) << input.size();
        ASSERT_GE(compressed->size(), 2u);
        EXPECT_EQ((*compressed)[0], 0x78); // RFC 1950 header, 32K window
        EXPECT_EQ(referenceUncompress(*compressed, input.size()), input);
        EXPECT_EQ(zlibUncompress(*compressed), input);
    }
    // And streams made by zlib itself inflate the same.
    const Bytes input = sample(50000, true);
    Bytes reference(compressBound(uLong(input.size())));
    uLongf length = uLongf(reference.size());
    ASSERT_EQ(compress2(reference.data(), &length, input.data(), uLong(input.size()), 9), Z_OK);
    reference.resize(length);
    EXPECT_EQ(zlibUncompress(reference), input);
}

TEST(ZlibBuffer, TakesEveryZlibLevelAndRefusesOthers) {
    const Bytes input = sample(20000, false);
    for (int level = -1; level <= 9; ++level) {
        const auto compressed = zlibCompress(input, level);
        ASSERT_TRUE(compressed) << level;
        EXPECT_EQ(zlibUncompress(*compressed), input) << level;
    }
    EXPECT_LT(zlibCompress(input, 9)->size(), zlibCompress(input, 0)->size());
    EXPECT_FALSE(zlibCompress(input, 10));
    EXPECT_FALSE(zlibCompress(input, -2));
}

TEST(ZlibBuffer, RefusesWhatIsNotAWholeZlibStream) {
    const Bytes good = *zlibCompress(sample(10000, true));
    EXPECT_FALSE(zlibUncompress(Bytes{}));
    EXPECT_FALSE(zlibUncompress(Bytes{'h', 'e', 'l', 'l', 'o'}));
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
        EXPECT_FALSE(zlibUncompress(std::span(good).first(cut))) << cut;
    }
    // Only the last checksum byte is missing here: all data could be inflated, yet the stream
    // counts as incomplete.
    EXPECT_FALSE(zlibUncompress(std::span(good).first(good.size() - 1)));
    Bytes badChecksum = good;
    // The last byte belongs to the Adler-32 checksum that closes a zlib stream, so the data itself
    // is intact.
    badChecksum.back() ^= 1;
    EXPECT_FALSE(zlibUncompress(badChecksum));
    Bytes corrupted = good;
    corrupted[good.size() / 2] ^= 0x55;
    EXPECT_FALSE(zlibUncompress(corrupted));
    // A stored block whose header claims 65535 bytes, followed by a handful.
    const Bytes stored = {0x78, 0x01, 0x01, 0xFF, 0xFF, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(zlibUncompress(stored));
}

TEST(ZlibBuffer, StopsAtTheOutputLimit) {
    const Bytes zeros(8 << 20, 0);
    const Bytes bomb = *zlibCompress(zeros, 9);
    EXPECT_LT(bomb.size(), 10000u);
    EXPECT_FALSE(zlibUncompress(bomb, 1 << 20));
    // A limit equal to the exact output size is enough; only output beyond it is refused.
    EXPECT_EQ(zlibUncompress(bomb, 8 << 20), zeros);
    EXPECT_FALSE(zlibCompress(sample(10000, true), 6, 1000));
}

TEST(ZlibBuffer, Crc32IsZlibs) {
    const Bytes abc = {'a', 'b', 'c'};
    EXPECT_EQ(crc32Of(abc), 0x352441C2u);
    EXPECT_EQ(crc32Of(Bytes{}), 0u);
    // 10001 bytes split into 4096, 4096 and 1809, so the running checksum is carried over twice.
    const Bytes big = sample(10001, true); // several 4096-byte pieces
    EXPECT_EQ(crc32Of(big), std::uint32_t(crc32(0, big.data(), uInt(big.size()))));
}

} // namespace
} // namespace lumox::streams
