#include "hostlib/system/console_output.h"
#include "hostlib/system/program_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lumox::system {
namespace {

using namespace std::string_literals;

TEST(ConsoleOutput, DropsNulBytesAndKeepsEverythingElseAcrossPieces) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"nothing", {}, ""},
        {"one piece", {"hello\r\n"}, "hello\r\n"},
        {"NUL inside a piece keeps what follows it", {"a\0b\r\n"s}, "ab\r\n"},
        {"NUL at a piece's start and end", {"\0x\0"s, "\0y"s}, "xy"},
        {"a piece of NULs only", {"a", "\0\0\0"s, "b"}, "ab"},
        {"empty pieces", {"", "a", ""}, "a"},
        {"high bytes and control bytes", {"\xff\x01\x7f", "\x80\n"}, "\xff\x01\x7f\x80\n"},
    };
    for (const Case& c : cases) {
        ConsoleOutput output;
        for (const std::string& piece : c.pieces) output.append(piece.data(), piece.size());
        EXPECT_EQ(output.text(), c.expected) << c.what;
    }
}

TEST(ConsoleOutput, EverySplitOfTheSameBytesGivesTheSameText) {
    const std::string bytes = "to\0 stdout\r\n\0\0to stderr\0\r\n"s;
    const std::string expected = "to stdout\r\nto stderr\r\n";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        ConsoleOutput output;
        output.append(bytes.data(), cut);
        output.append(bytes.data() + cut, bytes.size() - cut);
        EXPECT_EQ(output.text(), expected) << "cut at " << cut;
    }
}

TEST(QuoteProgramPath, QuotesTheLongestLeadingRunThatNamesAFile) {
    const std::set<std::string> files{
        "C:\\Program.exe",          "C:\\Program Files\\App\\app.exe", "D:\\a b\\tool",
        "D:\\a b\\tool x\\run.com", "E:\\x y\\plain.exe",
    };
    const FileExists exists = [&](const std::string& path) { return files.count(path) != 0; };
    struct Case {
        const char* line;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"C:\\Program Files\\App\\app.exe arg", "\"C:\\Program Files\\App\\app.exe\" arg"},
        {"C:\\Program Files\\App\\app arg two", "\"C:\\Program Files\\App\\app\" arg two"},  // ".exe" added
        {"C:\\Program Files\\App\\app.exe", "\"C:\\Program Files\\App\\app.exe\""},
        {"D:\\a b\\tool x\\run.com y", "\"D:\\a b\\tool x\\run.com\" y"},  // the longer run wins
        {"D:\\a b\\tool y", "\"D:\\a b\\tool\" y"},                       // a file without extension
        {"E:\\x y\\plain.exe  two  blanks", "\"E:\\x y\\plain.exe\"  two  blanks"},
        {"\"C:\\Program Files\\App\\app.exe\" arg", "\"C:\\Program Files\\App\\app.exe\" arg"},
        {"\"C:\\Program Files\\missing arg", "\"C:\\Program Files\\missing arg"},
        {"C:\\Program x", "C:\\Program x"},                 // one word: the system's own reading
        {"C:\\Nothing Here at all", "C:\\Nothing Here at all"},
        {" C:\\Program Files\\App\\app.exe", " C:\\Program Files\\App\\app.exe"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteProgramPath(c.line, exists), c.expected) << c.line;
}

} // namespace
} // namespace lumox::system
