// The command line's items after the program.
#include "shell/objects/command_items.h"

#include <gtest/gtest.h>

namespace lumox::objects {
namespace {

struct Case {
    const char* line;
    std::vector<std::string> items;
};

TEST(CommandItemsTest, SplitsAtBlanksAndQuotes) {
    const Case cases[] = {
        {"app.exe \"two words\" 'single quoted' plain", {"two words", "single quoted", "plain"}},
        {"\"C:\\Program Files\\app.exe\" a", {"a"}},
        {"app.exe", {}},
        {"", {}},
        {"app.exe \t a\t\tb  ", {"a", "b"}},
        {"app.exe \"\" '' c", {"c"}},                        // empty items are dropped
        {"app.exe \"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},  // the other mark is plain text
        {"app.exe \"unterminated rest", {"unterminated rest"}},
        {"app.exe a\"b c", {"a\"b", "c"}},                  // a mark inside an item is kept
        {"app.exe \"x\"y", {"x", "y"}},                     // the quoted item ends at its mark
        {"\"\" first", {"first"}},                          // an empty quoted program is the program
    };
    for (const Case& c : cases) EXPECT_EQ(CommandArguments(c.line), c.items) << c.line;
}

} // namespace
} // namespace lumox::objects
