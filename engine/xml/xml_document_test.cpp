/*
 * Feeds literal UTF-16 texts to parse and inspects either the resulting tree or the ParseError.
 * The first test flattens trees with render, so names, attributes and content order are compared
 * in one string. Texts beyond ASCII are compared unit by unit instead, because narrow would hide
 * their differences. The later tests cover refusals, the nesting limit, very long attribute lists
 * and error offsets.
 */
#include "engine/xml/xml_document.h"

#include <gtest/gtest.h>

namespace lumox::xml {
namespace {

// Units above 0x7F each become '?', so a surrogate pair gives two and different texts can look
// alike.
std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

// A compact rendering of a tree: name[attr=value,...](children) with text in quotes.
std::string render(const Element& e) {
    std::string out = narrow(e.name);
    if (!e.attributes.empty()) {
        out += '[';
        for (std::size_t i = 0; i < e.attributes.size(); ++i) {
            if (i) out += ',';
            out += narrow(e.attributes[i].name) + '=' + narrow(e.attributes[i].value);
        }
        out += ']';
    }
    if (!e.content.empty()) {
        out += '(';
        // Text nodes are quoted one by one, so two adjacent nodes would show as "x""z". That is
        // how the comment case below checks that its text arrives as one node, "xz".
        for (const Node& n : e.content) out += n.isText ? '"' + narrow(n.text) + '"' : render(n.element);
        out += ')';
    }
    return out;
}

TEST(XmlDocument, ReadsWellFormedTexts) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"<a/>", "a"},
        {u"<a></a>", "a"},
        {u"<Point type=\"struct\"><x type=\"int\"></x><y type=\"int\"></y></Point>",
         "Point[type=struct](x[type=int]y[type=int])"},
        {u"<s type='unsigned char*' count=\"4\"></s>", "s[type=unsigned char*,count=4]"},
        {u"<string>a &lt; b &amp;&amp; c &gt; d</string>", "string(\"a < b && c > d\")"},
        {u"<?xml version=\"1.0\"?>\n<!-- c --><a>x<!-- y -->z</a>\n", "a(\"xz\")"},
        {u"<a><![CDATA[<b>&amp;]]></a>", "a(\"<b>&amp;\")"},
        {u"<a >t<b/>u</a >", "a(\"t\"b\"u\")"},
        {u"<invoke name=\"f\" returntype=\"xml\"><arguments><number>5</number></arguments></invoke>",
         "invoke[name=f,returntype=xml](arguments(number(\"5\")))"},
        {u"<a\tx = \"1\"\ny='2'/>", "a[x=1,y=2]"},
    };
    for (const auto& [text, expected] : cases) {
        ParseError error;
        const auto root = parse(text, &error);
        ASSERT_TRUE(root) << narrow(text) << ": " << error.message;
        EXPECT_EQ(render(*root), expected) << narrow(text);
    }
}

TEST(XmlDocument, ReplacesEntitiesAndCharacterReferences) {
    const auto root = parse(u"<e v=\"&quot;&apos;&#65;&#x42;&#x1F600;\">&#233;&amp;lt;</e>");
    ASSERT_TRUE(root);
    // &#x1F600; lies above 0xFFFF, so it must arrive as two UTF-16 units, a surrogate pair.
    EXPECT_EQ(*root->attribute(u"v"), u"\"'AB\U0001F600");
    // One pass: "&amp;lt;" is the text "&lt;", not "<".
    EXPECT_EQ(root->text(), u"\u00e9&lt;");
    EXPECT_EQ(root->attribute(u"w"), nullptr);
}

TEST(XmlDocument, KeepsNonAsciiNamesAndText) {
    const auto root = parse(u"<\u00e9l\u00e8ve nom=\"\u4e2d\">\u00fc</\u00e9l\u00e8ve>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, u"\u00e9l\u00e8ve");
    EXPECT_EQ(*root->attribute(u"nom"), u"\u4e2d");
    EXPECT_EQ(root->text(), u"\u00fc");
}

TEST(XmlDocument, ChildrenAndTextFollowDocumentOrder) {
    const auto root = parse(u"<r>1<a/>2<b>x</b>3</r>");
    ASSERT_TRUE(root);
    const auto children = root->children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->name, u"a");
    EXPECT_EQ(children[1]->name, u"b");
    EXPECT_EQ(children[1]->text(), u"x");
    EXPECT_EQ(root->text(), u"123");
}

TEST(XmlDocument, RefusesMalformedTexts) {
    // Character references are tried at their edges: 0, the surrogate 0xD800 and 0x110000, one
    // past the last code point. The long decimal number must be refused as well, not wrapped into
    // a valid 32-bit value.
    const std::u16string cases[] = {
        u"", u"   ", u"text", u"<", u"<a", u"<a>", u"<a></b>", u"<a><b></a></b>", u"<a/><b/>",
        u"<a/>x", u"x<a/>", u"<1a/>", u"<a b/>", u"<a b=1/>", u"<a b=\"1/>", u"<a b=\"<\"/>",
        u"<a b=\"1\" b=\"2\"/>", u"<a b=\"1\"c=\"2\"/>", u"<a>&foo;</a>", u"<a>&amp</a>",
        u"<a>&#;</a>", u"<a>&#x;</a>", u"<a>&#0;</a>", u"<a>&#xD800;</a>", u"<a>&#x110000;</a>",
        u"<a>&#12a;</a>", u"<a>&#99999999999999;</a>", u"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
        u"<a><!ENTITY x \"y\"></a>", u"<a><!-- x</a>", u"<a><![CDATA[x</a>", u"<?xml", u"<a></a",
        u"</a>", u"<a><b/>",
    };
    for (const auto& text : cases) {
        ParseError error;
        EXPECT_FALSE(parse(text, &error)) << narrow(text);
        EXPECT_FALSE(error.message.empty()) << narrow(text);
        // An offset equal to the size is allowed, since a text that stops too early can fail at
        // its very end.
        EXPECT_LE(error.offset, text.size()) << narrow(text);
    }
}

TEST(XmlDocument, LimitsNestingWithoutExhaustingTheStack) {
    auto nested = [](std::size_t depth) {
        std::u16string text;
        for (std::size_t i = 0; i < depth; ++i) text += u"<a>";
        for (std::size_t i = 0; i < depth; ++i) text += u"</a>";
        return text;
    };
    // The root counts as the first level: 256 nested elements pass and 257 fail.
    EXPECT_TRUE(parse(nested(kMaxDepth)));
    ParseError error;
    EXPECT_FALSE(parse(nested(kMaxDepth + 1), &error));
    EXPECT_EQ(error.message, "elements nested too deeply");
    // A huge unterminated nesting fails the same way, quickly.
    std::u16string deep(1000000 * 3, u' ');
    // Each replacement has the length of what it replaces, so nothing shifts and building a
    // million start tags stays linear.
    for (std::size_t i = 0; i < deep.size(); i += 3) deep.replace(i, 3, u"<a>");
    EXPECT_FALSE(parse(deep));
}

// Comparing each name with all earlier ones would take about 5 billion comparisons (100000 * 99999
// / 2). No time is asserted, so a quadratic check would show only as a very slow test.
TEST(XmlDocument, ReadsManyAttributesQuickly) {
    std::u16string text = u"<a";
    for (int i = 0; i < 100000; ++i) {
        text += u" n";
        for (char c : std::to_string(i)) text += char16_t(c);
        text += u"=\"\"";
    }
    const std::u16string unique = text + u"/>";
    const auto root = parse(unique);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->attributes.size(), 100000u);
    ParseError error;
    EXPECT_FALSE(parse(text + u" n5=\"\"/>", &error));
    EXPECT_EQ(error.message, "duplicate attribute");
}

TEST(XmlDocument, ReportsWhereTheErrorIs) {
    ParseError error;
    EXPECT_FALSE(parse(u"<a>\n<b></c></a>", &error));
    EXPECT_EQ(error.message, "end tag does not match start tag");
    // "<a>" fills units 0 to 2, the newline is 3, "<b>" is 4 to 6 and "</c" is 7 to 9, so 10 is
    // the '>' after the wrong name.
    EXPECT_EQ(error.offset, 10u);
}

} // namespace
} // namespace lumox::xml
