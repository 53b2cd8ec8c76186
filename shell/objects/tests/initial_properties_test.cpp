// createControl's initial-properties text.
#include "shell/objects/initial_properties.h"

#include <gtest/gtest.h>

namespace lumox::objects {
namespace {

TEST(InitialProperties, PairsSplitAtTheFirstEqualsSign) {
    const auto parsed = InitialProperties::Parse(u"movie=a.swf&FlashVars=x=1&&=bad&Src=&noequals&Movie=second");
    ASSERT_EQ(parsed.pairs().size(), 3u);
    EXPECT_EQ(parsed.find(u"MOVIE"), std::optional<std::u16string>(u"a.swf"));  // the first of a name
    EXPECT_EQ(parsed.find(u"flashvars"), std::optional<std::u16string>(u"x=1"));
    EXPECT_FALSE(parsed.find(u"Src").has_value());
    EXPECT_FALSE(parsed.find(u"").has_value());
    EXPECT_FALSE(parsed.find(u"noequals").has_value());
}

TEST(InitialProperties, TextsOfAnyShape) {
    const std::u16string cases[] = {u"", u"&", u"&&&&", u"=", u"==", u"a", u"a=", u"=b", u"&a=b&", u"a==b"};
    for (const std::u16string& text : cases) {
        const auto parsed = InitialProperties::Parse(text);
        const std::string shown(text.begin(), text.end());
        if (text == u"&a=b&") {
            EXPECT_EQ(parsed.find(u"a"), std::optional<std::u16string>(u"b")) << shown;
        } else if (text == u"a==b") {
            EXPECT_EQ(parsed.find(u"a"), std::optional<std::u16string>(u"=b")) << shown;
        } else {
            EXPECT_TRUE(parsed.pairs().empty()) << shown;
        }
    }
    std::u16string longText;
    for (int i = 0; i < 20000; ++i) {
        longText.push_back(u'n');
        longText.push_back(static_cast<char16_t>(u'a' + i % 26));
        longText.append(u"=v&");
    }
    EXPECT_EQ(InitialProperties::Parse(longText).pairs().size(), 20000u);
    EXPECT_EQ(InitialProperties::Parse(std::u16string(100000, u'&')).pairs().size(), 0u);
}

} // namespace
} // namespace lumox::objects
