/*
 * Writes scalars into small byte buffers and reads them back, covering truncation, sign, number
 * type, bounds and char array text. Most checks go through the writeScalar and readScalar pair; a
 * few look at the raw bytes or place them by hand, so that a mistake shared by both directions
 * would still show.
 */
#include "engine/interop/struct/member_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace lumox::interop {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stored values are wider than the member on purpose: 0x18000 keeps its low 16 bits, 0x8000, which
// a signed short reads as -32768.
TEST(MemberValue, StoresTruncatedAndReadsWithTheKindsSign) {
    struct Case { std::uint32_t kind; std::int64_t stored; std::int64_t read; };
    const Case cases[] = {
        {KIND_CHAR, 300, 44},
        {KIND_CHAR, 200, -56},
        {KIND_UNSIGNED_CHAR, 200, 200},
        {KIND_UNSIGNED_CHAR, -1, 255},
        {KIND_SHORT, 0x18000, -32768},
        {KIND_UNSIGNED_SHORT, -2, 65534},
        {KIND_INT, 0x1FFFFFFFFLL, -1},
        {KIND_INT, -5, -5},
        {KIND_UNSIGNED_INT, -1, 0xFFFFFFFFLL},
        {KIND_INT64, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {KIND_UNSIGNED_INT64, -1, -1}, // the 64 bits as an integer
    };
    for (const Case& c : cases) {
        // The 0xAA filler shows stray writes, and offset 3 makes the wider kinds unaligned. The
        // widest ends at byte 11 of 16, which leaves filler on both sides.
        Bytes bytes(16, 0xAA);
        ASSERT_TRUE(writeScalar(bytes, 3, c.kind, c.stored)) << c.kind;
        const auto value = readScalar(bytes, 3, c.kind);
        ASSERT_TRUE(value);
        EXPECT_EQ(std::get<std::int64_t>(*value), c.read) << c.kind << " " << c.stored;
        // Only the member's own bytes change.
        const std::size_t width = scalarWidth(c.kind);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i < 3 || i >= 3 + width) {
                EXPECT_EQ(bytes[i], 0xAA) << i;
            }
        }
    }
}

TEST(MemberValue, IntegerKindsIgnoreDoubles) {
    for (std::uint32_t kind : {KIND_CHAR, KIND_SHORT, KIND_INT, KIND_UNSIGNED_INT64, KIND_BOOLEAN}) {
        Bytes bytes(8, 0);
        // Puts a known value in place first, so the read below proves that the refused doubles
        // left it alone.
        writeScalar(bytes, 0, kind, std::int64_t(7));
        EXPECT_FALSE(writeScalar(bytes, 0, kind, 2.5)) << kind;
        EXPECT_FALSE(writeScalar(bytes, 0, kind, std::nan(""))) << kind;
        const auto value = readScalar(bytes, 0, kind);
        if (kind == KIND_BOOLEAN) {
            // Boolean stored 1 for the 7, since it keeps only whether the integer is zero.
            EXPECT_EQ(std::get<BooleanWord>(*value).word, 1u);
        } else {
            EXPECT_EQ(std::get<std::int64_t>(*value), 7) << kind;
        }
    }
}

TEST(MemberValue, BooleansStoreOneOrZeroAndReadTheWord) {
    Bytes bytes(4, 0);
    writeScalar(bytes, 0, KIND_BOOLEAN, std::int64_t(-9));
    EXPECT_EQ(std::get<BooleanWord>(*readScalar(bytes, 0, KIND_BOOLEAN)).word, 1u);
    writeScalar(bytes, 0, KIND_BOOLEAN, std::int64_t(0));
    EXPECT_EQ(std::get<BooleanWord>(*readScalar(bytes, 0, KIND_BOOLEAN)).word, 0u);
    const std::uint32_t word = 0x12345678; // written by native code
    std::memcpy(bytes.data(), &word, 4);
    // The full word comes back, not 1: normalising happens on writing only.
    EXPECT_EQ(std::get<BooleanWord>(*readScalar(bytes, 0, KIND_BOOLEAN)).word, word);
}

TEST(MemberValue, FloatsAndDoubles) {
    Bytes bytes(8, 0);
    ASSERT_TRUE(writeScalar(bytes, 0, KIND_DOUBLE, 2.5));
    // 2.5 is 0x4004000000000000 as an IEEE double, with its low byte first here.
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
    ASSERT_TRUE(writeScalar(bytes, 0, KIND_DOUBLE, std::int64_t(3)));
    EXPECT_EQ(std::get<double>(*readScalar(bytes, 0, KIND_DOUBLE)), 3.0);
    ASSERT_TRUE(writeScalar(bytes, 4, KIND_FLOAT, 0.1));
    // 0.1 loses precision as a float, so the expected value takes the same trip through 0.1f.
    EXPECT_EQ(std::get<double>(*readScalar(bytes, 4, KIND_FLOAT)), double(0.1f));
    ASSERT_TRUE(writeScalar(bytes, 4, KIND_FLOAT, 1e300));
    EXPECT_TRUE(std::isinf(std::get<double>(*readScalar(bytes, 4, KIND_FLOAT))));
    ASSERT_TRUE(writeScalar(bytes, 4, KIND_FLOAT, -1e300));
    // Proves that the sign survives the overflow to infinity.
    EXPECT_LT(std::get<double>(*readScalar(bytes, 4, KIND_FLOAT)), 0);
    ASSERT_TRUE(writeScalar(bytes, 0, KIND_DOUBLE, std::nan("")));
    EXPECT_TRUE(std::isnan(std::get<double>(*readScalar(bytes, 0, KIND_DOUBLE))));
}

TEST(MemberValue, StaysInsideTheBuffer) {
    Bytes bytes(4, 0);
    EXPECT_FALSE(readScalar(bytes, 1, KIND_INT));
    EXPECT_FALSE(readScalar(bytes, 4, KIND_CHAR));
    // Offset plus width would wrap to 0 here and for the short below, so a bounds test that adds
    // them would let both through.
    EXPECT_FALSE(readScalar(bytes, std::size_t(-1), KIND_CHAR));
    EXPECT_FALSE(writeScalar(bytes, 2, KIND_DOUBLE, 1.0));
    EXPECT_FALSE(writeScalar(bytes, std::size_t(-2), KIND_SHORT, std::int64_t(1)));
    // The refused writes changed no byte, not even the part of the double that would have fitted.
    EXPECT_EQ(bytes, Bytes(4, 0));
    // Pointer and structure kinds are not scalars.
    EXPECT_FALSE(readScalar(bytes, 0, KIND_STRING));
    EXPECT_FALSE(writeScalar(bytes, 0, KIND_POINTER, std::int64_t(1)));
    EXPECT_FALSE(readScalar(bytes, 0, KIND_STRUCT));
}

TEST(MemberValue, CharArrayTextEndsAtNulOrMemberEnd) {
    // A four-byte char array at offset 2, so with base 0 it covers bytes 2 to 5.
    MemberLayout name;
    name.kind = KIND_CHAR;
    name.offset = 2;
    name.elementSize = 1;
    name.count = 4;
    name.totalSize = 4;
    Bytes bytes = {'x', 'x', 'a', 'b', 0, 'z', 'y'};
    EXPECT_EQ(memberText(bytes, 0, name), "ab");
    bytes[4] = 'c';
    EXPECT_EQ(memberText(bytes, 0, name), "abcz"); // no NUL: the whole member
    // Base 1 moves the member to bytes 3 to 6, the last four of the buffer.
    EXPECT_EQ(memberText(bytes, 1, name), "bczy");
    EXPECT_EQ(memberText(bytes, 4, name), "y");    // clipped to the buffer
    // The start, 9 + 2, lies past the 7 bytes, which gives empty text.
    EXPECT_EQ(memberText(bytes, 9, name), "");
}

} // namespace
} // namespace lumox::interop
