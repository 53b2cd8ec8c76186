/*
 * Checks escaping and joining: an empty field still gets its tab, and UTF-8 text passes through
 * unchanged.
 */
#include <gtest/gtest.h>

#include "standin/core/log_line.h"

namespace lumox::standin {
namespace {

TEST(StandinLogLine, EscapesTabsNewlinesAndBackslashes) {
    EXPECT_EQ(FormatLogLine({"Put", "Movie", "C:\\a\tb\nc\rd"}), "Put\tMovie\tC:\\\\a\\tb\\nc\\rd\n");
    EXPECT_EQ(FormatLogLine({"Close"}), "Close\n");
    EXPECT_EQ(FormatLogLine({"FSCommand", "", "Grüße ✓"}), "FSCommand\t\tGrüße ✓\n");
}

} // namespace
} // namespace lumox::standin
