/*
 * Builds small SWF files in memory with BuildSwf and checks what ReadHeader and ReadMovie make of
 * them. Some tests compare whole files field by field, plain and compressed; others cut, overwrite
 * or corrupt them. The dividing line is the header: without it there is an error and no movie, and
 * with it there is a movie that keeps its whole frames and is marked truncated if data is missing.
 */
#include <gtest/gtest.h>

#include "shell/swf/swf_header.h"
#include "shell/swf/swf_movie.h"
#include "shell/swf/swf_test_bytes.h"

namespace lumox::swf {
namespace {

using test::BuildSwf;
using test::TestMovie;
using test::TestTag;

// Three frames: background, a label and a DoAction in the first, an unknown long tag in the second.
TestMovie ThreeFrames(bool compressed) {
    TestMovie m;
    m.compressed = compressed;
    m.rect = {0, 11010, 0, 8019}; // 550.5 by 400.95 pixels
    m.rate88 = 0x1880;             // 24.5 frames per second
    m.frameCount = 3;
    // A short-form length goes up to 62, so the 100 bytes of tag 777 force BuildSwf into the long
    // form.
    m.tags = {
        {kTagSetBackgroundColor, {0xCC, 0x33, 0x00}},
        {kTagFrameLabel, {'s', 't', 'a', 'r', 't', 0}},
        {kTagDoAction, {0x07, 0x00}},
        {kTagShowFrame, {}},
        {777, std::vector<std::uint8_t>(100, 0xAB)},
        {kTagShowFrame, {}},
        {kTagShowFrame, {}},
        {kTagEnd, {}},
    };
    return m;
}

// The parameter is TestMovie::compressed, so each TEST_P runs on a plain and on a compressed build
// of the same movie.
class BothSignatures : public ::testing::TestWithParam<bool> {};

TEST_P(BothSignatures, ReadsHeaderFramesAndBackground) {
    const bool compressed = GetParam();
    const std::vector<std::uint8_t> file = BuildSwf(ThreeFrames(compressed));

    const HeaderResult header = ReadHeader(file);
    ASSERT_TRUE(header.header) << header.error;
    const Header& h = *header.header;
    EXPECT_EQ(h.compressed, compressed);
    EXPECT_EQ(h.version, 10);
    EXPECT_EQ(h.frameTwips.xMax, 11010);
    EXPECT_EQ(h.frameTwips.yMax, 8019);
    // Rounding instead of truncating would make the height 401.
    EXPECT_EQ(h.widthPixels, 550);
    EXPECT_EQ(h.heightPixels, 400);
    EXPECT_EQ(h.frameRate88, 0x1880);
    EXPECT_DOUBLE_EQ(h.frameRate(), 24.5);
    EXPECT_EQ(h.frameCount, 3);

    const MovieResult read = ReadMovie(file);
    ASSERT_TRUE(read.movie) << read.error;
    const Movie& movie = *read.movie;
    EXPECT_FALSE(movie.truncated);
    // BuildSwf stores the uncompressed length for CWS too, so this shows that the body was
    // inflated to its last byte.
    EXPECT_EQ(movie.header.fileLength, 8 + movie.body.size());
    ASSERT_EQ(movie.backgroundRgb, std::optional<std::uint32_t>(0xCC3300));
    ASSERT_EQ(movie.frames.size(), 3u);
    ASSERT_EQ(movie.frames[0].tags.size(), 4u);
    EXPECT_EQ(movie.frames[0].tags[1].code, kTagFrameLabel);
    EXPECT_EQ(movie.data(movie.frames[0].tags[2]).size(), 2u);
    EXPECT_EQ(movie.data(movie.frames[0].tags[2])[0], 0x07);
    ASSERT_EQ(movie.frames[1].tags.size(), 2u);
    EXPECT_EQ(movie.frames[1].tags[0].code, 777);
    EXPECT_EQ(movie.frames[1].tags[0].length, 100u); // the long form
    // Just the ShowFrame: the End tag stops the walk and is not stored.
    EXPECT_EQ(movie.frames[2].tags.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Swf, BothSignatures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CWS" : "FWS"; });

// One bit holds only 0 and -1, and no bits mean 0. At 31 bits the largest span is 2147483647
// twips, which still fits an int32 and gives 107374182.35 pixels before truncation. The negative
// spans show truncation toward zero, -1.05 becoming -1.
TEST(SwfHeader, RectangleBitWidths) {
    struct Case {
        unsigned bits;
        Rect rect;
        std::int32_t width, height;
    } cases[] = {
        {1, {-1, 0, 0, -1}, 0, 0},
        {0, {0, 0, 0, 0}, 0, 0},
        {31, {-(1 << 30), (1 << 30) - 1, 0, (1 << 30) - 1}, 107374182, 53687091},
        {31, {(1 << 30) - 1, -(1 << 30), 0, -21}, -107374182, -1},
        {16, {-20, 20, 19, 40}, 2, 1},
    };
    for (const Case& c : cases) {
        TestMovie m;
        m.rectBits = c.bits;
        m.rect = c.rect;
        // The rectangles take 9, 5, 129 or 69 bits, padded to 2, 1, 17 or 9 bytes; the 7 comes
        // back only if the reader skips the same padding.
        m.frameCount = 7;
        m.tags = {{kTagEnd, {}}};
        for (bool compressed : {false, true}) {
            m.compressed = compressed;
            const HeaderResult r = ReadHeader(BuildSwf(m));
            ASSERT_TRUE(r.header) << c.bits << ": " << r.error;
            EXPECT_EQ(r.header->frameTwips.xMin, c.rect.xMin) << c.bits;
            EXPECT_EQ(r.header->frameTwips.xMax, c.rect.xMax) << c.bits;
            EXPECT_EQ(r.header->frameTwips.yMin, c.rect.yMin) << c.bits;
            EXPECT_EQ(r.header->frameTwips.yMax, c.rect.yMax) << c.bits;
            EXPECT_EQ(r.header->widthPixels, c.width) << c.bits;
            EXPECT_EQ(r.header->heightPixels, c.height) << c.bits;
            EXPECT_EQ(r.header->frameCount, 7) << c.bits; // rate and count follow the rectangle
        }
    }
}

// "CWX" starts like a compressed file, so ReadMovie tries to inflate it before ParseHeader sees
// the signature; the last file has the right signature and fails on its data.
TEST(SwfHeader, RejectsWhatIsNoSwf) {
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {'F', 'W', 'S', 10, 0, 0, 0},
        {'G', 'W', 'S', 10, 30, 0, 0, 0, 0x50, 0, 0, 0, 0, 0, 0, 0},
        {'C', 'W', 'X', 10, 30, 0, 0, 0, 0x50, 0, 0, 0, 0, 0, 0, 0},
        {'C', 'W', 'S', 10, 30, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, // no zlib stream
    };
    for (const auto& file : files) {
        EXPECT_FALSE(ReadHeader(file).header);
        const MovieResult movie = ReadMovie(file);
        EXPECT_FALSE(movie.movie);
        EXPECT_FALSE(movie.error.empty());
    }
}

// Every prefix of a file: the header is read once it is all there, the walk keeps the whole frames
// it saw, and nothing reads past the end (the sanitizers watch).
TEST_P(BothSignatures, TruncationAtEveryByte) {
    const std::vector<std::uint8_t> file = BuildSwf(ThreeFrames(GetParam()));
    // The plain header ends at 21: eight bytes, 65 rectangle bits padded to nine bytes, then four
    // for rate and count. How many compressed bytes yield the header is up to zlib, so for CWS the
    // 0 is never compared.
    const std::size_t headerEnd = GetParam() ? 0 : 8 + ReadHeader(file).header->tagsOffset;
    bool sawTruncatedMovie = false;
    for (std::size_t length = 0; length < file.size(); ++length) {
        const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        const HeaderResult header = ReadHeader(prefix);
        const MovieResult movie = ReadMovie(prefix);
        EXPECT_EQ(bool(header.header), bool(movie.movie)) << length;
        if (!GetParam()) {
            EXPECT_EQ(bool(header.header), length >= headerEnd) << length;
        }
        if (movie.movie) {
            sawTruncatedMovie = true;
            // The full length is left out of the loop, so each movie here lacks something. The
            // last CWS prefix may inflate to the whole body, yet it misses part of zlib's closing
            // checksum.
            EXPECT_TRUE(movie.movie->truncated) << length;
            EXPECT_LE(movie.movie->frames.size(), 3u);
            EXPECT_EQ(movie.movie->header.frameCount, 3);
        } else {
            EXPECT_FALSE(movie.error.empty());
        }
    }
    // Without this the loop would also pass if no prefix gave a movie.
    EXPECT_TRUE(sawTruncatedMovie);
}

TEST(SwfMovie, LyingTagLengthsStopTheWalk) {
    // The first two would wrap or turn negative in 32-bit sums; 1000 is a modest length that still
    // exceeds the body.
    for (std::uint32_t claimed : {0xFFFFFFFFu, 0x7FFFFFFFu, 1000u}) {
        TestMovie m;
        // The forced long form gives the two-byte DoAction a 32-bit length field to overwrite.
        m.tags = {{kTagShowFrame, {}}, {kTagDoAction, {0x07, 0x00}, true}, {kTagEnd, {}}};
        std::vector<std::uint8_t> file = BuildSwf(m);
        // The long length of the DoAction tag sits after the ShowFrame tag's two bytes.
        const std::size_t at = 8 + ReadHeader(file).header->tagsOffset + 2 + 2;
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
        const MovieResult read = ReadMovie(file);
        ASSERT_TRUE(read.movie);
        EXPECT_TRUE(read.movie->truncated);
        ASSERT_EQ(read.movie->frames.size(), 1u);
        EXPECT_EQ(read.movie->frames[0].tags.size(), 1u);
    }
}

TEST(SwfMovie, StoredLengthIsNeverAllocated) {
    TestMovie m;
    m.compressed = true;
    m.storedLength = 0xFFFFFFF0u;
    m.tags = {{kTagShowFrame, {}}, {kTagEnd, {}}};
    const MovieResult read = ReadMovie(BuildSwf(m));
    ASSERT_TRUE(read.movie) << read.error;
    EXPECT_EQ(read.movie->header.fileLength, 0xFFFFFFF0u);
    // InflatePrefix grows by 64 KiB at a time, so this tiny body needs one step; a buffer sized
    // from the stored length would be near 4 GiB.
    EXPECT_LT(read.movie->body.capacity(), 1024u * 1024u);
    EXPECT_FALSE(read.movie->truncated);
}

TEST(SwfMovie, InflationStopsAtTheLimit) {
    TestMovie m;
    m.compressed = true;
    m.tags = {{kTagShowFrame, {}}, {500, std::vector<std::uint8_t>(1 << 20, 0)}, {kTagShowFrame, {}}, {kTagEnd, {}}};
    const std::vector<std::uint8_t> file = BuildSwf(m);
    ASSERT_LT(file.size(), 8u * 1024u); // a small file that inflates to a megabyte
    // With 4096 bytes the walk gets past the first ShowFrame and then finds tag 500 longer than
    // what is left.
    const MovieResult read = ReadMovie(file, 4096);
    ASSERT_TRUE(read.movie) << read.error;
    EXPECT_TRUE(read.movie->truncated);
    EXPECT_LE(read.movie->body.size(), 4096u);
    EXPECT_EQ(read.movie->frames.size(), 1u);
    const MovieResult whole = ReadMovie(file);
    ASSERT_TRUE(whole.movie);
    EXPECT_FALSE(whole.movie->truncated);
    EXPECT_EQ(whole.movie->frames.size(), 2u);
}

TEST(SwfMovie, CorruptStreamAfterTheHeaderIsTruncation) {
    TestMovie m;
    m.compressed = true;
    std::vector<std::uint8_t> noise(3000);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise)
        byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    m.tags = {{kTagShowFrame, {}}, {600, noise}, {kTagShowFrame, {}}, {kTagEnd, {}}};
    std::vector<std::uint8_t> file = BuildSwf(m); // incompressible: the damage is far from the header
    for (std::size_t i = file.size() / 2; i < file.size(); ++i)
        file[i] ^= 0x5A;
    EXPECT_TRUE(ReadHeader(file).header);
    const MovieResult read = ReadMovie(file);
    ASSERT_TRUE(read.movie) << read.error;
    EXPECT_TRUE(read.movie->truncated);
}

TEST(SwfMovie, TagsAfterTheLastShowFrameFormALastFrame) {
    TestMovie m;
    m.tags = {{kTagShowFrame, {}}, {kTagDoAction, {0}}, {kTagEnd, {}}};
    const MovieResult read = ReadMovie(BuildSwf(m));
    ASSERT_TRUE(read.movie);
    ASSERT_EQ(read.movie->frames.size(), 2u);
    EXPECT_EQ(read.movie->frames[1].tags[0].code, kTagDoAction);
    // No SetBackgroundColor leaves the colour empty, which differs from a black 0.
    EXPECT_FALSE(read.movie->backgroundRgb);
}

} // namespace
} // namespace lumox::swf
