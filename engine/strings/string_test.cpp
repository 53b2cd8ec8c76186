/*
 * Checks script strings from element access up to long concatenations, along with the unit copy
 * beneath them and the warning text. Tests on the engine fixture read warnings back from its
 * recording sink, so table-driven cases clear the sink before each step. The copy and comparison
 * tests need no engine and run on plain memory and views.
 */
#include "engine/core/warning.h"
#include "engine/strings/string_index.h"
#include "engine/strings/string_record.h"
#include "engine/strings/unit_copy.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

using StringTest = testing::EngineTest;

TEST_F(StringTest, IndexReadGivesTheCodeUnitOrAWarning) {
    const Value s = Str("abc");
    // "abc" has 3 units, so 3 is the first index past the end. The double 1.0 and the string "1"
    // are refused as indexes rather than converted, and they get a different warning from an
    // integer outside the range.
    const struct { Value index; Value expected; const char* warning; } cases[] = {
        {Value::Integer(1), Value::Integer(98), nullptr},
        {Value::Integer(0), Value::Integer(97), nullptr},
        {Value::Integer(3), Value::Undefined(), "Warning: string index out of range"},
        {Value::Integer(-1), Value::Undefined(), "Warning: string index out of range"},
        {Value::Number(1.0), Value::Undefined(), "Warning: invalid index for operator []"},
        {Str("1"), Value::Undefined(), "Warning: invalid index for operator []"},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        // A value that no case expects: a failing read that left out untouched would keep the
        // integer tag and be caught.
        Value out = Value::Integer(-5);
        EXPECT_EQ(StringGetElement(e(), s.as.string, c.index, out), c.warning == nullptr);
        EXPECT_EQ(out.tag, c.expected.tag);
        if (c.expected.tag == TAG_INTEGER) {
            EXPECT_EQ(out.as.integer, c.expected.as.integer);
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(sink.texts, std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(sink.texts.empty());
        }
    }
}

TEST_F(StringTest, IndexWriteChangesHeapStringsInPlace) {
    // Writing at 5 in "ab" grows it to 6 units, with spaces at 2 to 4 and 65 ('A') at 5. 0x141
    // keeps 0x41, again 'A'. A refused value at index 2 must not grow the string either, and a
    // negative index gets the invalid-index warning here, unlike in a read.
    const struct { const char* start; Value index; Value value; const char* result; const char* warning; } cases[] = {
        {"ab", Value::Integer(5), Value::Integer(65), "ab   A", nullptr},
        {"ab", Value::Integer(0), Value::Integer(0x141), "Ab", nullptr},  // the low 8 bits
        {"ab", Value::Integer(1), Value::Undefined(), "ab", "Warning: can't store a non-charactor value to string"},
        {"ab", Value::Integer(2), Value::Number(65.0), "ab", "Warning: can't store a non-charactor value to string"},
        {"ab", Value::Integer(-1), Value::Integer(65), "ab", "Warning: invalid index for operator []"},
        {"ab", Value::Number(0.0), Value::Integer(65), "ab", "Warning: invalid index for operator []"},
        {"", Value::Integer(0), Value::Integer(120), "x", nullptr},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        const Value s = Str(c.start);
        const Value alias = s;  // a second value sharing the record sees the change
        StringSetElement(e(), s.as.string, c.index, c.value);
        EXPECT_EQ(Text(alias), c.result);
        if (c.warning != nullptr) {
            EXPECT_EQ(sink.texts, std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(sink.texts.empty());
        }
    }
    // A string value stores its first unit alone: the 'x' of "xyz" replaces 'b' and the length
    // stays 2.
    const Value s = Str("ab");
    StringSetElement(e(), s.as.string, Value::Integer(1), Str("xyz"));
    EXPECT_EQ(Text(s), "ax");
}

TEST_F(StringTest, StaticStringsCannotChange) {
    // Static storage, because the record points at these characters instead of copying them. The
    // length 3 leaves out the terminator.
    static const char16_t literal[] = u"lit";
    const Value s = Value::String(NewStaticString(e(), literal, 3));
    StringSetElement(e(), s.as.string, Value::Integer(0), Value::Integer(65));
    EXPECT_EQ(Text(s), "lit");
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Warning: can't change a static string"});
}

TEST_F(StringTest, AnsiTextIsWindows1252) {
    // Each row must survive the round trip. The five bytes in the last row have no printable
    // character in Windows-1252; they map to the control code of the same number, so they come
    // back unchanged.
    const struct { std::string ansi; std::u16string wide; } cases[] = {
        {"plain", u"plain"},
        {"caf\xE9", u"caf\u00E9"},
        {"\x80 \x9F \xA0 \xFF", u"\u20AC \u0178 \u00A0 \u00FF"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    };
    for (const auto& c : cases) {
        const Value s = StringFromAnsi(e(), c.ansi);
        EXPECT_EQ(StringToWide(s), c.wide);
        EXPECT_EQ(StringToAnsi(s), c.ansi);
    }
    // Characters outside the code page become '?', never a look-alike.
    EXPECT_EQ(StringToAnsi(StringFromWide(e(), u"\u0100\uFF0F\u4E2D")), "???");
    // A null pointer with a nonzero length must still give an empty string.
    EXPECT_EQ(StringFromAnsi(e(), nullptr, 4).as.string->length, 0u);
    EXPECT_EQ(StringToAnsi(Value::Integer(3)), "");
}

// Both ways of copying (memcpy, and the 64-byte loop for destinations just past the source in
// its page) copy every unit, whatever the length's remainder, and write nothing beyond.
TEST(UnitCopy, CopiesEveryUnitOnBothPaths) {
    // Counted in units, not bytes: 4096 / 2 = 2048.
    constexpr std::size_t kPage = kUnitCopyPage / sizeof(char16_t);
    std::vector<char16_t> memory(8 * kPage);
    // Moves up to the next page boundary, so the distances below fix the offset within the page.
    // If the vector starts 16 bytes into a page, this adds 2048 - 8 = 2040 units. At least one
    // unit is skipped even when the start is aligned.
    char16_t* const source = memory.data() + kPage - (reinterpret_cast<std::uintptr_t>(memory.data()) % kUnitCopyPage) / 2;
    // Distances are in units, so 2 * kPage + 4 is 8 bytes past the source in the page, and 2 *
    // kPage - 4 counts as 4088 bytes past, too far for the loop. The smallest distance, 4092
    // units, exceeds the longest run, 3001, so the ranges never overlap.
    const struct { std::size_t units; std::size_t distance; bool loop; } cases[] = {
        {3000, 2 * kPage + 4, true},   // 8 bytes past the source in the page: the loop
        {3001, 2 * kPage + 31, true},  // a tail shorter than 64 bytes after the loop
        {1024, 2 * kPage + 4, true},   // exactly the smallest looped copy, no tail
        {1023, 2 * kPage + 4, false},  // shorter copies stay with memcpy
        {3000, 2 * kPage, false},      // the same place in the page: memcpy
        {3000, 2 * kPage + 32, false}, // 64 bytes past: memcpy
        {3000, 2 * kPage - 4, false},  // before the source in the page: memcpy
        {0, 2 * kPage + 4, false},
    };
    for (const auto& c : cases) {
        // Refilled for each case because the last copy overwrote part of it. The factor 7 is odd,
        // so all 16384 units differ and a copy shifted by even one unit fails the comparison.
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<char16_t>(i * 7 + 1);
        char16_t* const target = source + c.distance;
        const std::vector<char16_t> expected(source, source + c.units);
        // Taken before the copy, to show afterwards that the unit just past the target was not
        // written.
        const char16_t after = target[c.units];
        EXPECT_EQ(UnitCopyUsesLoop(target, source, c.units * sizeof(char16_t)), c.loop) << c.units << " " << c.distance;
        CopyUnits(target, source, c.units);
        EXPECT_EQ(std::vector<char16_t>(target, target + c.units), expected) << c.units << " " << c.distance;
        EXPECT_EQ(target[c.units], after);
        // Works out the fill pattern again for the unit just before the target, which must also be
        // untouched.
        EXPECT_EQ(target[-1], static_cast<char16_t>((target - 1 - memory.data()) * 7 + 1));
    }
}

TEST_F(StringTest, ConcatenationOfLongStringsKeepsEveryUnit) {
    std::u16string text;
    Value s = StringFromWide(e(), u"");
    for (int i = 0; i < 3000; ++i) {
        // The second unit differs in every round, so a lost or repeated piece cannot go unnoticed.
        // From round 512 on, the left side has 1024 units or 2048 bytes, long enough for the
        // 64-byte loop when the addresses call for it.
        const char16_t piece[2] = {static_cast<char16_t>(u'a' + i % 26), static_cast<char16_t>(0x4E00 + i)};
        text.append(piece, 2);
        s = ConcatStrings(e(), s.as.string->view(), std::u16string_view(piece, 2));
    }
    EXPECT_EQ(s.as.string->view(), text);
    // Putting one unit in front shifts the target of the long copy by 2 bytes within the new
    // block.
    const Value front = ConcatStrings(e(), u"<", s.as.string->view());
    EXPECT_EQ(front.as.string->view(), u"<" + text);
}

TEST(StringCompare, UnitsAsUnsignedNumbersPrefixFirst) {
    // U+FFFF against "a" would come out negative if units were compared as signed numbers. "b"
    // sorts after "abc" because length matters only when one side is a prefix.
    const struct { std::u16string_view a, b; int order; } cases[] = {
        {u"abc", u"abd", -1}, {u"abc", u"abc", 0}, {u"ab", u"abc", -1}, {u"b", u"abc", 1},
        {u"", u"", 0}, {u"\uFFFF", u"a", 1}, {u"Z", u"a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareStrings(c.a, c.b), c.order);
        // Swapping the sides must flip the sign exactly, which also pins the results to -1, 0 and
        // 1.
        EXPECT_EQ(CompareStrings(c.b, c.a), -c.order);
    }
}

TEST_F(StringTest, WarningsAreCutTo511Characters) {
    Warn(e(), std::string(600, 'w'));
    // The long text arrives as one entry, cut short rather than split into several.
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0].size(), 511u);
    WarnWithName(e(), "Warning: using undefined property \"%s\"", "x");
    EXPECT_EQ(sink.texts[1], "Warning: using undefined property \"x\"");
    e().traceSink = nullptr;
    Warn(e(), "dropped");  // no sink: discarded
    EXPECT_EQ(sink.texts.size(), 2u);
}

} // namespace
} // namespace lumox
