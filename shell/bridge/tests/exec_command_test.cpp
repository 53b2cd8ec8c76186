// "exec": splitting the command line and the search order of the program.
#include "shell/bridge/exec_command.h"

#include <gtest/gtest.h>

#include <set>

namespace lumox::bridge {
namespace {

// The cases pin how quotes and blanks are treated: a quoted program may contain blanks, while
// quotes in the parameters are passed on unchanged.
TEST(ExecCommand, SplitsProgramAndParameters) {
    struct Case {
        std::string_view line, program, parameters;
    };
    // A missing closing quote makes the whole rest of the line the program. In the fifth case the
    // quote inside the word is dropped but protects nothing, so the split still falls at the
    // blanks, and both of them are skipped.
    const Case cases[] = {
        {"tool.exe", "tool.exe", ""},
        {"tool.exe a b", "tool.exe", "a b"},
        {"\"my tool.exe\" a \"b c\"", "my tool.exe", "a \"b c\""},
        {"\"unclosed tool.exe a", "unclosed tool.exe a", ""},
        {"to\"ol.exe  x", "tool.exe", "x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const ExecCommand command = splitCommandLine(c.line);
        EXPECT_EQ(command.program, c.program) << c.line;
        EXPECT_EQ(command.parameters, c.parameters) << c.line;
    }
}

class ExecSearchTest : public ::testing::Test {
protected:
    ExecSearchTest() {
        // Only packed.exe is known here, and the answer is a full path outside the other folders,
        // which shows when this source was used.
        search.additionalFile = [this](const std::string& relative) -> std::optional<std::string> {
            if (relative == "packed.exe") return "C:\\temp\\run\\packed.exe";
            return std::nullopt;
        };
        search.executableFolder = "C:\\app";
        search.systemFolder = "C:\\windows\\system32";
        search.windowsFolder = "C:\\windows\\";
        // The empty entry and the trailing separators, here and in windowsFolder, exercise the
        // joining of folder and name.
        search.path = "C:\\tools;;D:\\bin\\";
        // The set is read at the time of the call, so a test can fill or change it after
        // construction. Names must match exactly, so a doubled separator would count as a missing
        // file.
        search.exists = [this](const std::string& file) { return files.count(file) != 0; };
    }
    std::optional<std::string> Resolve(std::string_view program) { return resolveProgram(program, search); }

    ExecSearch search;
    std::set<std::string> files;
};

TEST_F(ExecSearchTest, TheFirstPlaceThatHasTheFileWins) {
    files = {"C:\\temp\\run\\packed.exe", "C:\\app\\packed.exe", "C:\\app\\fscommand\\helper.exe",
             "C:\\app\\helper.exe", "C:\\windows\\system32\\notepad.exe", "C:\\windows\\notepad.exe",
             "D:\\bin\\last.exe", "C:\\app\\fscommand\\sub\\deep.exe", "E:\\x\\abs.exe"};
    EXPECT_EQ(Resolve("packed.exe"), "C:\\temp\\run\\packed.exe");
    EXPECT_EQ(Resolve("helper.exe"), "C:\\app\\helper.exe");
    EXPECT_EQ(Resolve("notepad.exe"), "C:\\windows\\system32\\notepad.exe");
    EXPECT_EQ(Resolve("last.exe"), "D:\\bin\\last.exe");
    // '/' becomes '\' and one leading '\' is dropped.
    EXPECT_EQ(Resolve("/fscommand/sub/deep.exe"), "C:\\app\\fscommand\\sub\\deep.exe");
    EXPECT_EQ(Resolve("E:/x/abs.exe"), "E:\\x\\abs.exe");
    // With the copy beside the executable gone, the same name falls through to the fscommand
    // folder.
    files.erase("C:\\app\\helper.exe");
    EXPECT_EQ(Resolve("helper.exe"), "C:\\app\\fscommand\\helper.exe");
}

TEST_F(ExecSearchTest, NothingFoundMeansNothingRuns) {
    // Both spellings are listed because an empty folder joined to the name could give either one.
    files = {"helper.exe", "\\helper.exe"};  // the current folder is never searched
    EXPECT_FALSE(Resolve("helper.exe"));
    EXPECT_FALSE(Resolve("E:\\missing.exe"));
    EXPECT_FALSE(Resolve(""));
    // Dropping the one leading separator leaves an empty name, which is refused like the empty
    // text above.
    EXPECT_FALSE(Resolve("\\"));
}

TEST(ExecCommand, FolderOfAPath) {
    EXPECT_EQ(folderOf("C:\\app\\fscommand\\t.exe"), "C:\\app\\fscommand");
    EXPECT_EQ(folderOf("t.exe"), "");
}

} // namespace
} // namespace lumox::bridge
