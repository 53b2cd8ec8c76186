// Shell.runConsole and runAndWait against the helper programs, under Wine.
#include "hostlib/system/shell_helpers.h"
#include "hostlib/testing/host_class_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::testing {
namespace {

const std::string kConsoleChild = WinePath(LUMOX_SHELL_CONSOLE_CHILD);
const std::string kMarker = WinePath(LUMOX_SHELL_MARKER);

using ShellConsole = HostClassTest;

std::string NumberedLines(std::size_t size) {
    std::string text;
    for (std::size_t line = 0; text.size() < size; ++line) text += "line " + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

TEST_F(ShellConsole, GivesEverythingTheProgramAndItsChildrenWrite) {
    const std::string longArgument(2000, 'x');
    struct Case {
        const char* what;
        std::string commandLine;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"output and errors in write order", kConsoleChild + " order", "to stdout\r\nto stderr\r\nstdout again\r\n"},
        {"780 KB whole", kConsoleChild + " bulk 798720", NumberedLines(798720)},
        {"a grandchild holding the pipe", kConsoleChild + " grandchild", "parent done\r\nlate output\r\n"},
        {"Wine's cmd", "cmd /c echo hello", "hello\r\n"},
        {"a program reading its input sees the end", kConsoleChild + " read", "read 0 bytes\r\n"},
        {"NUL bytes dropped", kConsoleChild + " nul", "ab\r\n"},
        {"a 2000-character command line whole", kConsoleChild + " echo " + longArgument, longArgument},
        {"a missing program", PathOf("missing.exe"), ""},
    };
    for (const Case& c : cases) {
        const Value output = Call("Shell", "runConsole", {Str(c.commandLine)});
        ASSERT_EQ(output.tag, TAG_STRING) << c.what;
        const std::string text = Text(output);
        EXPECT_EQ(text.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(text == c.expected) << c.what << ": " << text.substr(0, 200);
    }
}

TEST_F(ShellConsole, WithoutACommandLineOrBeyondTheSystemLimitGivesNull) {
    EXPECT_EQ(Call("Shell", "runConsole").tag, TAG_NULL);
    EXPECT_EQ(Call("Shell", "runConsole", {Value::Integer(3)}).tag, TAG_NULL);
    EXPECT_EQ(Call("Shell", "runConsole", {Str(kConsoleChild + " echo " + std::string(33000, 'y'))}).tag, TAG_NULL);
}

TEST_F(ShellConsole, RunAndWaitReturnsOnceTheProgramHasEnded) {
    const std::string marker = PathOf("marker.exe");
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), marker.c_str(), FALSE));
    const Value result = Call("Shell", "runAndWait", {Str(marker + " first second")});
    EXPECT_EQ(result.tag, TAG_UNDEFINED);
    // The marker writes its file as its last step, after a wait: it is there only if the call waited.
    EXPECT_EQ(ReadFileText(marker + ".txt"), "first second");
}

TEST_F(ShellConsole, AFailedStartLeavesTheSystemText) {
    for (const char* member : {"runAndWait", "run"}) {
        const Value result = Call("Shell", member, {Str(PathOf("missing.exe"))});
        EXPECT_EQ(result.tag, std::string(member) == "run" ? TAG_NULL : TAG_UNDEFINED) << member;
        EXPECT_STREQ(engine->errorBuffer, "File not found.\r\n") << member;
    }
    EXPECT_EQ(Call("Shell", "runAndWait").tag, TAG_UNDEFINED);
    EXPECT_EQ(Call("Shell", "run", {Value::Number(1.5)}).tag, TAG_NULL);
}

// A planted "<dir>\a.exe" never runs in place of "<dir>\a b\prog.exe".
TEST_F(ShellConsole, AProgramPathWithBlanksIsNotReadShortestFirst) {
    ASSERT_TRUE(CreateDirectoryA(PathOf("a b").c_str(), nullptr));
    const std::string program = PathOf("a b\\prog.exe");
    const std::string planted = PathOf("a.exe");
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), planted.c_str(), FALSE));
    struct Case {
        const char* member;
        std::string commandLine;
    };
    const std::vector<Case> cases{
        {"run", program + " x"},
        {"runAndWait", program + " x"},
        {"run", PathOf("a b\\prog") + " x"},  // ".exe" added as the system adds it
    };
    for (const Case& c : cases) {
        DeleteFileA((program + ".txt").c_str());
        Call("Shell", c.member, {Str(c.commandLine)});
        EXPECT_TRUE(WaitForFile(program + ".txt", 10000)) << c.member << " " << c.commandLine;
        Sleep(100);  // the marker has closed its file
        EXPECT_EQ(ReadFileText(program + ".txt"), "x") << c.commandLine;
    }
    const Value output = Call("Shell", "runConsole", {Str(PathOf("a b\\prog.exe") + " y")});
    EXPECT_EQ(output.tag, TAG_STRING);
    EXPECT_EQ(ReadFileText(program + ".txt"), "y");
    EXPECT_FALSE(FileExists(planted + ".txt"));
}

TEST_F(ShellConsole, AnswersEveryPropertyItselfAndKeepsNone) {
    const ScriptOutcome outcome = RunScript(
        "Shell.foo = 1; var s = new Shell(); s.bar = 2;"
        "[typeof Shell.foo, typeof s.bar, typeof Shell.run, new Shell().toString(), Shell.toString(), s == Shell].join()");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "undefined,undefined,undefined,[object Shell],[object Shell],true");
}

} // namespace
} // namespace lumox::testing
