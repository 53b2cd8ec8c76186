#include "hostlib/mail/header_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumox::mail {
namespace {

TEST(HeaderFields, FindsANameOnlyAtALineStartBeforeAColon) {
    const std::string block =
        "X-Original-To: wrong@example.com\r\n"
        "Reply-To: reply@example.com\r\n"
        "Bcc: hidden@example.com\r\n"
        "Subject: about To: and Cc: inside\r\n"
        "To-Do: nothing\r\n"
        "to: Right <right@example.com>,\r\n\t second@example.com\r\n"
        "CC:   \t copy@example.com  \r\n"
        "Folded: one\r\n two\r\n\tthree\r\n";
    const struct {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"To", "Right <right@example.com>,  second@example.com"},
        {"Cc", "copy@example.com"},
        {"Bcc", "hidden@example.com"},
        {"Reply-To", "reply@example.com"},
        {"Folded", "one two three"},
        {"Original-To", std::nullopt},
        {"From", std::nullopt},
        {"Subject", "about To: and Cc: inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindHeader(block, c.name), c.value) << c.name;
    EXPECT_EQ(FindHeader("Cc: only", "Cc"), "only");  // no line end at all
    EXPECT_EQ(FindHeader("Cc: a\rb\nc\r\n", "Cc"), "a b c");
    EXPECT_EQ(FindHeader("Cc", "Cc"), std::nullopt);
}

TEST(HeaderFields, ParametersAndMainValues) {
    const std::string type = "multipart/mixed ; Boundary=\"a;b \\\"c\\\"\"; name=plain.txt ;x";
    EXPECT_EQ(MainValue(type), "multipart/mixed");
    EXPECT_EQ(HeaderParameter(type, "boundary"), "a;b \"c\"");
    EXPECT_EQ(HeaderParameter(type, "NAME"), "plain.txt");
    EXPECT_EQ(HeaderParameter(type, "x"), std::nullopt);
    EXPECT_EQ(HeaderParameter("text/plain", "charset"), std::nullopt);
    EXPECT_EQ(HeaderParameter("a; b=\"unterminated", "b"), "unterminated");
    EXPECT_EQ(OneLine(std::string("a\r\nb\0c", 6)), "a  b c");
}

} // namespace
} // namespace lumox::mail
