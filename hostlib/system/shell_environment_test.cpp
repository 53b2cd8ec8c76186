// Shell's environment members against the process's own environment, under Wine. The Linux
// environment of the run passes into Wine's, so the tests compare names and never print values.
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumox::testing {
namespace {

class ShellEnvironment : public HostClassTest {
protected:
    void TearDown() override {
        for (const char* name : {"LUMOX_SHELL_A", "LUMOX_SHELL_EMPTY", "=Q:"}) SetEnvironmentVariableA(name, nullptr);
        HostClassTest::TearDown();
    }

    // The names getEnvironmentStrings gives, through a script's own reading of the array.
    std::vector<std::string> Names() {
        const ScriptOutcome outcome = RunScript("var n = Shell.getEnvironmentStrings(); n.length + '\\n' + n.join('\\n')");
        EXPECT_TRUE(outcome.ran) << outcome.error;
        std::vector<std::string> names;
        std::size_t start = outcome.last.find('\n');
        if (start == std::string::npos) return names;
        const std::size_t count = std::stoul(outcome.last.substr(0, start));
        while (names.size() < count) {
            const std::size_t end = std::min(outcome.last.find('\n', start + 1), outcome.last.size());
            names.push_back(outcome.last.substr(start + 1, end - start - 1));
            start = end;
        }
        return names;
    }
};

TEST_F(ShellEnvironment, SetGetExpandAndDeleteRoundTrip) {
    EXPECT_EQ(Call("Shell", "setEnvironmentVariable", {Str("LUMOX_SHELL_A"), Str("one two")}).as.boolean, true);
    EXPECT_EQ(Text(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_A")})), "one two");
    EXPECT_EQ(Text(Call("Shell", "expandEnvironmentStrings", {Str("<%LUMOX_SHELL_A%>")})), "<one two>");
    // A value that is not a string is converted.
    EXPECT_EQ(Call("Shell", "setEnvironmentVariable", {Str("LUMOX_SHELL_A"), Value::Integer(42)}).as.boolean, true);
    EXPECT_EQ(Text(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_A")})), "42");
    EXPECT_EQ(Call("Shell", "delEnvironmentVariable", {Str("LUMOX_SHELL_A")}).as.boolean, true);
    EXPECT_EQ(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_A")}).tag, TAG_NULL);
    EXPECT_EQ(Text(Call("Shell", "expandEnvironmentStrings", {Str("%WINDIR%\\x %NOPE%")})), "C:\\windows\\x %NOPE%");
    // A long value is read and expanded whole.
    const std::string big(5000, 'v');
    Call("Shell", "setEnvironmentVariable", {Str("LUMOX_SHELL_A"), Str(big)});
    EXPECT_EQ(Text(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_A")})), big);
    EXPECT_EQ(Text(Call("Shell", "expandEnvironmentStrings", {Str("%LUMOX_SHELL_A%%LUMOX_SHELL_A%")})), big + big);
}

TEST_F(ShellEnvironment, AnEmptyVariableReadsEmptyAndAMissingOneNull) {
    ASSERT_TRUE(SetEnvironmentVariableA("LUMOX_SHELL_EMPTY", ""));
    const Value empty = Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_EMPTY")});
    ASSERT_EQ(empty.tag, TAG_STRING);
    EXPECT_EQ(Text(empty), "");
    EXPECT_EQ(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_NEVER_SET")}).tag, TAG_NULL);
}

TEST_F(ShellEnvironment, NamesFollowTheBlockAndKeepALeadingEqualsSign) {
    ASSERT_EQ(Call("Shell", "setEnvironmentVariable", {Str("=Q:"), Str("Q:\\x")}).as.boolean, true);
    std::vector<std::string> expected;
    char* block = GetEnvironmentStringsA();
    ASSERT_NE(block, nullptr);
    for (const char* entry = block; *entry != '\0'; entry += strlen(entry) + 1) {
        const std::string text(entry);
        expected.push_back(text.substr(0, text.find('=', 1)));
    }
    FreeEnvironmentStringsA(block);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names, expected);
    EXPECT_NE(std::find(names.begin(), names.end(), "=Q:"), names.end());
    for (const std::string& name : names) EXPECT_EQ(name.find('=', 1), std::string::npos) << "a name only";
}

TEST_F(ShellEnvironment, MissingArgumentsGiveTheFailureResults) {
    EXPECT_EQ(Call("Shell", "getEnvironmentVariable").tag, TAG_NULL);
    EXPECT_EQ(Call("Shell", "setEnvironmentVariable", {Str("LUMOX_SHELL_A")}).as.boolean, false);
    EXPECT_EQ(Call("Shell", "getEnvironmentVariable", {Str("LUMOX_SHELL_A")}).tag, TAG_NULL);
    EXPECT_EQ(Call("Shell", "delEnvironmentVariable", {Value::Integer(1)}).as.boolean, false);
    EXPECT_EQ(Call("Shell", "expandEnvironmentStrings").tag, TAG_NULL);
}

} // namespace
} // namespace lumox::testing
