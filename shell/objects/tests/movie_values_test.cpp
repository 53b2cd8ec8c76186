// The portable rules behind FlashPlayer: the movie-text conversion, the binding tables and the
// movie-to-window mapping.
#include "shell/objects/binding_tables.h"
#include "shell/objects/movie_text.h"
#include "shell/objects/movie_to_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumox::objects {
namespace {

using Kind = MovieText::Kind;

struct TextCase {
    std::u16string text;
    Kind kind;
    double value;  // the integer or the double
};

TEST(MovieText, ConversionTable) {
    const TextCase cases[] = {
        {u"42", Kind::Integer, 42},
        {u"-17", Kind::Integer, -17},
        {u"0x1F", Kind::Integer, 31},
        {u"017", Kind::Integer, 15},
        {u" 7", Kind::Integer, 7},          // the C library skips leading white space
        {u"7 ", Kind::Text, 0},             // but the whole text must be read
        {u"1e3", Kind::Double, 1000},
        {u"0.5", Kind::Double, 0.5},
        {u"08", Kind::Double, 8},           // no octal digit: the double reads it
        {u"2147483647", Kind::Integer, 2147483647},
        {u"-2147483648", Kind::Integer, -2147483648.0},
        {u"2147483648", Kind::Double, 2147483648.0},
        {u"99999999999", Kind::Double, 99999999999.0},
        {u"0x80000000", Kind::Double, 2147483648.0},
        {u"", Kind::Text, 0},
        {u"Ann", Kind::Text, 0},
        {u"12abc", Kind::Text, 0},
        {u"\u0661", Kind::Text, 0},         // not ASCII: never a number
        {u"true", Kind::True, 0},
        {u"false", Kind::False, 0},
        {u"undefined", Kind::Undefined, 0},
        {u"True", Kind::Text, 0},
    };
    for (const TextCase& c : cases) {
        const MovieText read = ReadMovieText(c.text);
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(read.kind, c.kind) << shown;
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(read.integer, static_cast<std::int32_t>(c.value)) << shown;
        } else if (c.kind == Kind::Double) {
            EXPECT_DOUBLE_EQ(read.number, c.value) << shown;
        }
    }
}

TEST(MovieText, EmbeddedNulIsText) {
    EXPECT_EQ(ReadMovieText(std::u16string(u"1\0" u"2", 3)).kind, Kind::Text);
}

TEST(BindingTables, PrefixCountsAcrossOverlappingPaths) {
    BindingTables tables;
    const auto first = tables.bind(u"user.name");
    EXPECT_TRUE(first.added);
    tables.bind(u"user.address.city");
    tables.bind(u"User.Address.Zip");
    EXPECT_EQ(tables.prefixCount(u"user"), 3u);
    EXPECT_EQ(tables.prefixCount(u"USER.address"), 2u);
    EXPECT_EQ(tables.prefixCount(u"user.name"), 0u);  // the whole path is no prefix
    EXPECT_EQ(tables.prefixCount(u"user.address.city"), 0u);

    // Binding again keeps the slot and counts nothing twice.
    const auto again = tables.bind(u"USER.NAME");
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.slot, first.slot);
    EXPECT_EQ(tables.prefixCount(u"user"), 3u);
    EXPECT_EQ(tables.variableCount(), 3u);

    EXPECT_EQ(tables.unbind(u"user.ADDRESS.city"), std::optional<std::uint32_t>(1));
    EXPECT_EQ(tables.prefixCount(u"user.address"), 1u);
    EXPECT_FALSE(tables.unbind(u"user.address.city").has_value());
    EXPECT_EQ(tables.prefixCount(u"user"), 2u);
    tables.unbind(u"user.address.zip");
    tables.unbind(u"user.name");
    EXPECT_FALSE(tables.isPrefix(u"user"));
    EXPECT_FALSE(tables.isPrefix(u"user.address"));
    EXPECT_EQ(tables.variableCount(), 0u);
}

TEST(BindingTables, SlotsAreReusedAndClearEmptiesBoth) {
    BindingTables tables;
    const std::uint32_t a = tables.bind(u"a").slot, b = tables.bind(u"b.c").slot;
    EXPECT_NE(a, b);
    tables.unbind(u"a");
    EXPECT_EQ(tables.bind(u"d").slot, a);
    EXPECT_EQ(tables.variable(u"B.C"), std::optional(b));
    EXPECT_FALSE(tables.variable(u"b").has_value());
    tables.clear();
    EXPECT_FALSE(tables.variable(u"b.c").has_value());
    EXPECT_FALSE(tables.isPrefix(u"b"));
    EXPECT_EQ(tables.bind(u"x").slot, 0u);
}

TEST(BindingTables, HashIgnoresCaseAndFollowsTheMix) {
    EXPECT_EQ(BindingTables::Hash(u"User.Name"), BindingTables::Hash(u"user.name"));
    EXPECT_EQ(BindingTables::Hash(u"\u00C9t\u00E9"), BindingTables::Hash(u"\u00E9T\u00C9"));
    // h = (h << 5) ^ c ^ (((h >> 9) ^ h) >> 7), over "ab".
    std::uint32_t h = 0;
    for (char16_t c : std::u16string(u"ab")) h = (h << 5) ^ c ^ (((h >> 9) ^ h) >> 7);
    EXPECT_EQ(BindingTables::Hash(u"AB"), h);
    // Many keys spread over the buckets and are all found again.
    BindingTables tables;
    for (int i = 0; i < 500; ++i) {
        std::u16string key = u"v";
        key.push_back(static_cast<char16_t>(u'A' + i % 26));
        key.push_back(static_cast<char16_t>(0x100 + i));
        tables.bind(key);
    }
    EXPECT_EQ(tables.variableCount(), 500u);
    EXPECT_TRUE(tables.variable(u"va\u0100").has_value());
}

struct MapCase {
    int mode;
    int mw, mh, cw, ch;
    MovieBox box;
    WindowBox expected;
};

TEST(MovieToWindow, ScaleModes) {
    const MapCase cases[] = {
        // A 320 x 240 movie in a 640 x 360 client.
        {2, 320, 240, 640, 360, {0, 320, 0, 240}, {0, 640, 0, 360}},
        {0, 320, 240, 640, 360, {0, 320, 0, 240}, {80, 560, 0, 360}},
        {1, 320, 240, 640, 360, {0, 320, 0, 240}, {0, 640, -60, 420}},
        {3, 320, 240, 640, 360, {0, 320, 0, 240}, {160, 480, 60, 300}},
        // Odd sizes: every step truncates.
        {0, 333, 211, 501, 299, {10, 100, 5, 50}, {29, 156, 7, 70}},
        {1, 333, 211, 501, 299, {10, 100, 5, 50}, {15, 150, -2, 66}},
        {2, 333, 211, 501, 299, {10, 100, 5, 50}, {15, 150, 7, 70}},
        {3, 333, 211, 501, 299, {10, 100, 5, 50}, {94, 184, 49, 94}},
        {7, 333, 211, 501, 299, {10, 100, 5, 50}, {29, 156, 7, 70}},  // unknown: show all
        // A movie larger than the client in no-scale mode lies partly outside it.
        {3, 641, 480, 320, 240, {0, 641, 0, 480}, {-160, 481, -120, 360}},
    };
    for (const MapCase& c : cases) {
        const auto mapped = MovieToWindow(c.box, c.mode, c.mw, c.mh, c.cw, c.ch);
        ASSERT_TRUE(mapped.has_value());
        EXPECT_EQ(*mapped, c.expected) << "mode " << c.mode << " movie " << c.mw << "x" << c.mh << " client " << c.cw
                                       << "x" << c.ch << " got " << mapped->left << "," << mapped->right << ","
                                       << mapped->top << "," << mapped->bottom;
    }
}

TEST(MovieToWindow, NeedsAMovieSizeAndToleratesHugeValues) {
    EXPECT_FALSE(MovieToWindow({0, 1, 0, 1}, 0, 0, 240, 640, 360).has_value());
    EXPECT_FALSE(MovieToWindow({0, 1, 0, 1}, 0, 320, -1, 640, 360).has_value());
    const auto huge = MovieToWindow({-1e300, 1e300, 0, 1}, 2, 320, 240, 640, 360);
    ASSERT_TRUE(huge.has_value());
    EXPECT_LT(huge->left, 0);
    EXPECT_GT(huge->right, 0);
    const auto empty = MovieToWindow({0, 320, 0, 240}, 0, 320, 240, 0, 0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, (WindowBox{0, 0, 0, 0}));
}

} // namespace
} // namespace lumox::objects
