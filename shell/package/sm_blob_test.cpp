/*
 * Tests SM blobs in both directions, the message for each kind of failure, and the rule that sizes
 * claimed in packaged data do not decide how much is allocated. For that rule the program replaces
 * the global operator new with one that notes the largest request; a test resets the mark just
 * before the calls it measures and reads it right after. Blobs with wrong headers are built by
 * blobWith, since makeBlob writes only matching ones.
 */
#include "shell/package/sm_blob.h"

#include "shell/package/byte_writer.h"

#include "shell/package/counted_text.h"
#include "shell/package/window_mask_list.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <new>

// The largest single allocation of this test program since the last reset: claims read from
// packaged data must never turn into allocations of the claimed size.
static std::size_t largestAllocation = 0;

// The size is noted before malloc is tried, so a request that fails counts as well. Zero bytes
// become one because operator new must not return null.
void* operator new(std::size_t size) {
    largestAllocation = std::max(largestAllocation, size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both forms of delete, with and
// without a size, have to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lumox::package {
namespace {

// The pattern changes from one run of 251 bytes to the next, so a block that is lost or out of
// place shows up: index 1 gives 1 ^ 0 = 1, while index 252 gives 1 ^ 1 = 0.
Bytes sample(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = std::uint8_t(i % 251 ^ i / 251);
    return data;
}

// A blob with its header fields set by hand around a real zlib stream of `data`.
Bytes blobWith(std::uint32_t uncompressedSize, ByteSpan stream, std::uint16_t version = 1) {
    ByteWriter w;
    w.bytes(crypto::asBytes("SM"));
    w.u16(version);
    w.u32(uncompressedSize);
    w.u32(std::uint32_t(stream.size()));
    w.u32(0);
    w.bytes(stream);
    return w.take();
}

Bytes zlibStream(ByteSpan data) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress(out.data(), &size, data.data(), uLong(data.size()));
    out.resize(size);
    return out;
}

TEST(SmBlob, RoundTripsAndCarriesTheCrc) {
    // Size 0 still yields a stream that is not empty, so it passes the length check. Size 300000
    // is beyond the first 64 KB buffer and makes inflateBounded grow it.
    for (std::size_t size : {0u, 1u, 4096u, 300000u}) {
        const Bytes data = sample(size);
        const Bytes blob = makeBlob(data);
        const InflatedBlob inflated = inflateBlob(blob);
        ASSERT_TRUE(inflated.data) << inflated.error;
        EXPECT_EQ(*inflated.data, data);
        // The CRC is stored lowest byte first at offset 12. The last byte is widened before its
        // shift because 0x80 or more moved up by 24 does not fit in an int.
        const std::uint32_t crc = blob[12] | blob[13] << 8 | blob[14] << 16 | std::uint32_t(blob[15]) << 24;
        EXPECT_EQ(crc, crc32(0, data.data(), uInt(data.size())));
    }
}

TEST(SmBlob, ExcessBytesAfterTheStreamAreIgnored) {
    Bytes blob = makeBlob(sample(100));
    blob.insert(blob.end(), 50, 0xEE);
    EXPECT_EQ(inflateBlob(blob).data, sample(100));
}

TEST(SmBlob, FailuresGiveTheirMessages) {
    const Bytes data = sample(5000);
    const Bytes stream = zlibStream(data);
    Bytes corrupted = stream;
    // Flips one byte in the middle, so the header is still right and the fault is found only while
    // inflating.
    corrupted[stream.size() / 2] ^= 0xFF;
    Bytes badMagic = blobWith(5000, stream);
    badMagic[1] = 'X';
    const Bytes full = blobWith(5000, stream);

    struct Case {
        const char* what;
        Bytes blob;
        const char* message;
    };
    // Each blob breaks one rule, so its message shows which check caught it. Leaving off the last
    // byte fails the compressed size check, but the stream cut in half has a header that matches
    // its shorter length, so it gets as far as zlib and counts as corrupted.
    const Case cases[] = {
        {"empty", {}, "Bad compressed data length"},
        {"header only", Bytes(full.begin(), full.begin() + 16), "Bad compressed data length"},
        {"version 2", blobWith(5000, stream, 2), "Bad compressed data header"},
        {"bad magic", badMagic, "Bad compressed data header"},
        {"compressed size beyond the resource", Bytes(full.begin(), full.end() - 1),
         "Bad compressed data length"},
        {"corrupted stream", blobWith(5000, corrupted), "The compress(uncompress) input data was corrupted"},
        {"stream cut short", blobWith(5000, ByteSpan(stream.data(), stream.size() / 2)),
         "The compress(uncompress) input data was corrupted"},
        {"uncompressed size too small", blobWith(4999, stream),
         "There was not enough room in the compress(uncompress) output buffer"},
        {"uncompressed size zero", blobWith(0, stream),
         "There was not enough room in the compress(uncompress) output buffer"},
        {"not a zlib stream", blobWith(5000, Bytes(40, 0x42)), "The compress(uncompress) input data was corrupted"},
    };
    for (const auto& c : cases) {
        const InflatedBlob inflated = inflateBlob(c.blob);
        EXPECT_FALSE(inflated.data) << c.what;
        EXPECT_EQ(inflated.error, c.message) << c.what;
    }
}

TEST(SmBlob, AHugeClaimedSizeInflatesOnlyWhatTheStreamHolds) {
    // The claim is a bound, not an allocation: 4 GB claimed, 10 bytes real.
    const Bytes data = sample(10);
    const Bytes blob = blobWith(0xFFFFFFFF, zlibStream(data));
    // Reset after the blob is built, so that only the allocations of inflateBlob are measured.
    largestAllocation = 0;
    const InflatedBlob inflated = inflateBlob(blob);
    // The limit of 1 MB leaves ample room for the first 64 KB buffer while being far below the 4
    // GB claimed.
    EXPECT_LT(largestAllocation, 1u << 20);
    ASSERT_TRUE(inflated.data) << inflated.error;
    EXPECT_EQ(*inflated.data, data);
}

TEST(ClaimedSizes, AreCheckedBeforeAnythingIsAllocated) {
    ByteWriter text;
    // Claims a text of 0x7FFFFFFF bytes with nothing after the count.
    text.u32(0x7FFFFFFF);
    ByteWriter masks;
    // Claims 0x10000000 masks, followed by only four more bytes.
    masks.u32(0x10000000);
    masks.u32(0);
    ByteWriter maskData;
    maskData.u32(1);
    maskData.u32(0);
    // Here the number of masks is a modest 1, and it is the last number, the size of the data,
    // that claims far more than is there.
    maskData.u32(0xFFFFFFF0);
    largestAllocation = 0;
    ByteReader reader(text.data());
    // The returned text is of no interest here; the call is made for the allocations it causes.
    readCountedText(reader);
    EXPECT_FALSE(parseWindowMasks(masks.data()));
    EXPECT_FALSE(parseWindowMasks(maskData.data()));
    EXPECT_LT(largestAllocation, 1u << 20);
}

} // namespace
} // namespace lumox::package
