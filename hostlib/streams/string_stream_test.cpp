/*
 * Tests the byte stream directly, without a script engine. Most tests fill a stream through the
 * typed writes or `streamOf`, read it back, and compare values, content, positions and the eof
 * state. Reads and writes keep separate positions over one shared buffer, and much of what is
 * pinned down here follows from that. Reads that run short return what they found and set eof,
 * which then stays until a position is set or unget succeeds.
 */
#include "hostlib/streams/string_stream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumox::streams {
namespace {

// The view carries its length, so zero bytes survive when the caller passes a std::string built
// with an explicit size; a plain literal would end at its first zero.
StringStream streamOf(std::string_view bytes) { return StringStream::holding(Bytes(bytes.begin(), bytes.end())); }

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(StringStream, WritesLittleEndianValues) {
    // write(1, true, 2.5, "ab") as the class does it: 4 + 4 + 8 + 2 bytes.
    StringStream s;
    s.putLong(1);
    // This second 1 stands for `true`, which takes a full four bytes.
    s.putLong(1);
    s.putDouble(2.5);
    s.write("ab");
    EXPECT_EQ(s.content(), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0x40, 'a', 'b'}));
    StringStream t;
    t.put(0xFE);
    t.putShort(0x1234);
    t.putFloat(1.0f);
    t.writeString("hi");
    t.writeUnicodeString(u"\u00e9\U0001F600");
    // Shorts and floats are stored low byte first (1.0f is 0x3F800000). U+1F600 becomes the
    // surrogate pair D83D DE00, and the wide string ends with a two-byte zero.
    EXPECT_EQ(t.content(), (Bytes{0xFE, 0x34, 0x12, 0, 0, 0x80, 0x3F, 'h', 'i', 0,
                                  0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
}

TEST(StringStream, ReadsBackEveryWidth) {
    StringStream s;
    s.put(200);
    s.putShort(0xFFFE);
    s.putLong(0x80000000u);
    s.putFloat(-0.5f);
    s.putDouble(1e300);
    s.writeString("abc");
    s.writeUnicodeString(u"x\u4e2d");
    EXPECT_EQ(s.get(), 200);
    // Shorts and longs come back signed, so 0xFFFE reads as -2, whereas `get` returns a byte as 0
    // to 255, which keeps -1 free for the end.
    EXPECT_EQ(s.getShort(), -2);
    EXPECT_EQ(s.getLong(), INT32_MIN);
    EXPECT_EQ(s.getFloat(), -0.5f);
    EXPECT_EQ(s.getDouble(), 1e300);
    EXPECT_EQ(s.readString(), "abc");
    EXPECT_EQ(s.readUnicodeString(), u"x\u4e2d");
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.get(), STREAM_EOF);
    EXPECT_TRUE(s.eof());
}

TEST(StringStream, ShortReadsTakeWhatThereIsAndSetEof) {
    struct Case { std::string bytes; std::int64_t (*read)(StringStream&); std::int64_t expected; };
    const Case cases[] = {
        {"", [](StringStream& s) { return std::int64_t(s.get()); }, -1},
        {"\x01", [](StringStream& s) { return std::int64_t(s.getLong()); }, 1},
        {"\xFF", [](StringStream& s) { return std::int64_t(s.getShort()); }, 255},
        {"\x01\x02\x03", [](StringStream& s) { return std::int64_t(s.getLong()); }, 0x030201},
        {"", [](StringStream& s) { return std::int64_t(s.getDouble()); }, 0},
    };
    // Missing high bytes count as 0 before the sign is considered, so a single 0xFF read as a
    // short gives 255 and not -1. The position stops at the end of the data, however many bytes
    // were asked for.
    for (const Case& c : cases) {
        StringStream s = streamOf(c.bytes);
        EXPECT_EQ(c.read(s), c.expected) << c.bytes.size();
        EXPECT_TRUE(s.eof());
        EXPECT_EQ(s.readPosition(), c.bytes.size());
    }
    StringStream s = streamOf("ab");
    EXPECT_EQ(text(s.read(std::uint64_t(1) << 40)), "ab"); // a huge count allocates nothing more
    EXPECT_TRUE(s.eof());
    StringStream exact = streamOf("ab");
    EXPECT_EQ(text(exact.read(2)), "ab");
    // Taking exactly what is left isn't a short read, so eof stays clear.
    EXPECT_FALSE(exact.eof());
}

TEST(StringStream, EofStaysUntilAPositionIsSet) {
    StringStream s;
    EXPECT_EQ(s.get(), -1);
    EXPECT_TRUE(s.eof());
    s.put('x'); // writing still works at the end of data
    EXPECT_EQ(s.content(), Bytes{'x'});
    EXPECT_TRUE(s.eof());
    s.setReadPosition(-1); // ignored, state too
    EXPECT_TRUE(s.eof());
    s.setReadPosition(0);
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.get(), 'x');
}

TEST(StringStream, ReadsLines) {
    struct Case { std::string bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"x\ry\n", {"xy"}},         // a CR inside a line is dropped
        {"a\r", {"a"}},             // CR at the end ends the line
        {"\n\r\n", {"", ""}},
        {"", {}},
        {"\xe9t\xe9", {"\xe9t\xe9"}}, // bytes as they are; the class converts from ANSI
    };
    // Eof must be clear before each expected line, and one further read must give an empty line
    // and set it. This separates a real empty line, as in "\n\r\n", from the end of the data.
    for (const Case& c : cases) {
        StringStream s = streamOf(c.bytes);
        for (const std::string& line : c.lines) {
            EXPECT_FALSE(s.eof()) << c.bytes;
            EXPECT_EQ(s.readLine(), line) << c.bytes;
        }
        EXPECT_EQ(s.readLine(), "") << c.bytes;
        EXPECT_TRUE(s.eof()) << c.bytes;
    }
}

TEST(StringStream, ReadsStringsUpToTheirTerminator) {
    StringStream s = streamOf(std::string("ab\0cd", 5));
    EXPECT_EQ(s.readString(), "ab");
    EXPECT_FALSE(s.eof());
    // "cd" has no terminator; the end of the data ends it and sets eof, while "ab" stopped at its
    // zero byte.
    EXPECT_EQ(s.readString(), "cd");
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.readString(), "");
    StringStream u = streamOf(std::string("a\0b\0\0\0c", 7));
    EXPECT_EQ(u.readUnicodeString(), u"ab");
    EXPECT_EQ(u.readUnicodeString(), u"c"); // a lone last byte is a unit whose high byte is 0
    EXPECT_TRUE(u.eof());
}

TEST(StringStream, KeepsReadAndWritePositionsApart) {
    StringStream s;
    s.write("abc");
    EXPECT_EQ(s.get(), 'a');
    // The write goes to the end at 3 although the read position is 1.
    s.put('d');
    EXPECT_EQ(text(s.content()), "abcd");
    EXPECT_EQ(s.get(), 'b');
    s.setWritePosition(1);
    s.put('X');
    EXPECT_EQ(text(s.content()), "aXcd");
    EXPECT_EQ(s.writePosition(), 2u);
    EXPECT_EQ(s.readPosition(), 2u);
    s.setWritePosition(99); // beyond the end: stays
    // 5 is past the length of 4 and is ignored, while 4 itself, the end, is accepted below and
    // leaves nothing to read.
    s.setReadPosition(5);
    EXPECT_EQ(s.writePosition(), 2u);
    EXPECT_EQ(s.readPosition(), 2u);
    s.setReadPosition(4);
    EXPECT_EQ(s.get(), -1);
    // A stream made from bytes reads from the start and appends.
    StringStream held = streamOf("xy");
    held.put('z');
    EXPECT_EQ(text(held.content()), "xyz");
    EXPECT_EQ(held.get(), 'x');
}

TEST(StringStream, LengthOnlyGrowsWithZeros) {
    StringStream s;
    s.write("ab");
    EXPECT_TRUE(s.setLength(4));
    EXPECT_EQ(s.content(), (Bytes{'a', 'b', 0, 0}));
    EXPECT_EQ(s.writePosition(), 4u); // it was at the end
    s.setWritePosition(1);
    EXPECT_TRUE(s.setLength(5));
    EXPECT_EQ(s.content(), (Bytes{'a', 'b', 0, 0, 0})); // nothing overwritten
    EXPECT_EQ(s.writePosition(), 1u);
    // Covers shrinking, a negative length and two that are too large; 1 << 32 would turn into 0 if
    // it were cut to 32 bits. Each refusal must leave the length at 5.
    for (std::int64_t ignored : {std::int64_t(3), std::int64_t(-1), std::int64_t(1) << 32,
                                 std::int64_t(kMaxStreamLength) + 1}) {
        EXPECT_FALSE(s.setLength(ignored)) << ignored;
        EXPECT_EQ(s.length(), 5u);
    }
}

TEST(StringStream, UngetPutsBackOrStepsBack) {
    StringStream s = streamOf("ab");
    EXPECT_FALSE(s.unget()); // at the start
    EXPECT_EQ(s.get(), 'a');
    EXPECT_TRUE(s.unget());
    EXPECT_EQ(s.get(), 'a');
    // Steps back to 0 and overwrites the byte there, so the content itself changes from "ab" to
    // "zb".
    EXPECT_TRUE(s.unget('z'));
    EXPECT_EQ(text(s.content()), "zb");
    EXPECT_EQ(s.get(), 'z');
    EXPECT_EQ(s.get(), 'b');
    EXPECT_EQ(s.get(), -1);
    // The failed `get` left the position at 2, so stepping back lands on 'b' and clears eof.
    EXPECT_TRUE(s.unget());
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.get(), 'b');
}

TEST(StringStream, HonoursTheOpenMode) {
    StringStream writeOnly(STREAM_OUT);
    EXPECT_TRUE(writeOnly.write("ab"));
    // A stream without the in mode reads as if it were at its end, even with two bytes in its
    // content.
    EXPECT_EQ(writeOnly.get(), -1);
    EXPECT_TRUE(writeOnly.eof());
    EXPECT_EQ(writeOnly.readLine(), "");
    StringStream readOnly(STREAM_IN);
    EXPECT_FALSE(readOnly.write("ab"));
    EXPECT_FALSE(readOnly.put('a'));
    EXPECT_EQ(readOnly.length(), 0u);
}

} // namespace
} // namespace lumox::streams
