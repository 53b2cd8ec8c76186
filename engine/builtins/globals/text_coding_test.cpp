// escape / unescape and the URI Encode / Decode operations over UTF-16 text.
#include "engine/builtins/globals/escape_coding.h"
#include "engine/builtins/globals/uri_coding.h"

#include <gtest/gtest.h>

namespace lumox::corelib {
namespace {

TEST(EscapeCoding, EscapeKeepsItsSetAndCodesTheRest) {
    EXPECT_EQ(Escape(u"a b\u00e9\u20ac"), u"a%20b%E9%u20AC");
    EXPECT_EQ(Escape(u"AZaz09@*_+-./"), u"AZaz09@*_+-./");
    EXPECT_EQ(Escape(u"~%\x7F\xFF\u0100\uFFFF"), u"%7E%25%7F%FF%u0100%uFFFF");
    EXPECT_EQ(Escape(u""), u"");
}

TEST(EscapeCoding, UnescapeReadsBothFormsAndCopiesAnythingElse) {
    const struct {
        std::u16string_view in, out;
    } cases[] = {
        {u"%u20AC%41%zz", u"\u20ac" u"A%zz"},
        {u"%u20ac%e9", u"\u20ac\u00e9"},
        {u"%u20A", u"%u20A"},       // the long form needs all four digits; "%u2" is no short form
        {u"%4", u"%4"},
        {u"%", u"%"},
        {u"100%", u"100%"},
        {u"%%41", u"%A"},
        {u"%uD83D%uDE00", u"\xD83D\xDE00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Unescape(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(EscapeCoding, UnescapeUndoesEscape) {
    const std::u16string text = u"Grüße, 100% € \x01 / + \xD800";
    EXPECT_EQ(Unescape(Escape(text)), text);
}

TEST(UriCoding, EncodeWritesUtf8BytesOutsideTheSet) {
    EXPECT_EQ(EncodeUri(u"a b/\u00e4", kUriUnreserved), u"a%20b%2F%C3%A4");
    EXPECT_EQ(EncodeUri(u"a b/\u00e4#", kUriUnescaped), u"a%20b/%C3%A4#");
    EXPECT_EQ(EncodeUri(u"\u20ac\x7F\u07FF", kUriUnreserved), u"%E2%82%AC%7F%DF%BF");
    EXPECT_EQ(EncodeUri(u"\xD83D\xDE00", kUriUnreserved), u"%F0%9F%98%80");  // a pair is one code point
    EXPECT_EQ(EncodeUri(u"-_.!~*'()", kUriUnreserved), u"-_.!~*'()");
}

TEST(UriCoding, EncodeRefusesLoneSurrogates) {
    EXPECT_FALSE(EncodeUri(u"a\xD800", kUriUnescaped));
    EXPECT_FALSE(EncodeUri(u"\xD800x", kUriUnescaped));
    EXPECT_FALSE(EncodeUri(u"\xDC00", kUriUnescaped));
    EXPECT_FALSE(EncodeUri(u"\xDE00\xD83D", kUriUnescaped));
}

TEST(UriCoding, DecodeKeepsReservedEscapes) {
    EXPECT_EQ(DecodeUri(u"%2F%41", kUriReserved), u"%2FA");
    EXPECT_EQ(DecodeUri(u"%2f%23%3B", kUriReserved), u"%2f%23%3B");
    EXPECT_EQ(DecodeUri(u"%2F", u""), u"/");
    EXPECT_EQ(DecodeUri(u"%C3%A4%e2%82%ac%F0%9F%98%80x", u""), u"\u00e4\u20ac\xD83D\xDE00x");
}

TEST(UriCoding, DecodeRefusesBadEscapesAndSequences) {
    const std::u16string_view bad[] = {
        u"%E4",           // a lead byte without its continuation
        u"%",  u"%4", u"%4G", u"a%",
        u"%80",           // a continuation byte first
        u"%FF%80",        // eight leading ones
        u"%C3%41",        // continuation not 10xxxxxx
        u"%C3A4",         // continuation not an escape
        u"%C0%80",        // over-long NUL
        u"%E0%80%80",     // over-long
        u"%ED%A0%80",     // a surrogate code point
        u"%F4%90%80%80",  // beyond 0x10FFFF
        u"%F8%88%80%80%80",
    };
    for (std::u16string_view text : bad) {
        EXPECT_FALSE(DecodeUri(text, u"")) << std::string(text.begin(), text.end());
    }
}

TEST(UriCoding, RoundTrips) {
    const std::u16string text = u"http://host/päth?q=a b&x=€#frag \xD83D\xDE00";
    for (std::u16string_view set : {kUriUnescaped, kUriUnreserved}) {
        const auto encoded = EncodeUri(text, set);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(DecodeUri(*encoded, u""), text);
    }
}

} // namespace
} // namespace lumox::corelib
