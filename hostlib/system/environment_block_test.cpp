/*
 * Checks EnvironmentNames against a table of blocks, from an empty one to per-drive entries, and
 * against a null pointer.
 */
#include "hostlib/system/environment_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::system {
namespace {

using namespace std::string_literals;

TEST(EnvironmentNames, TakesEachEntryUpToItsFirstEqualsSign) {
    struct Case {
        const char* what;
        std::string block;  // with its closing empty entry
        std::vector<std::string> names;
    };
    // The s suffix makes strings that keep their inner NULs; built from plain literals they would
    // stop at the first, and a two-entry block would hold just its first entry.
    const std::vector<Case> cases{
        {"an empty block", "\0"s, {}},
        {"plain entries in order", "PATH=C:\\x\0HOME=Z:\\\0\0"s, {"PATH", "HOME"}},
        {"a value holding '='", "A=b=c\0\0"s, {"A"}},
        {"an empty value", "EMPTY=\0\0"s, {"EMPTY"}},
        {"per-drive entries keep their '='", "=C:=C:\\work\0=Q:=Q:\\x\0B=1\0\0"s, {"=C:", "=Q:", "B"}},
        {"an entry without '='", "LONE\0X=1\0\0"s, {"LONE", "X"}},
        {"an entry of '=' alone", "=\0\0"s, {"="}},
    };
    for (const Case& c : cases) EXPECT_EQ(EnvironmentNames(c.block.c_str()), c.names) << c.what;
    EXPECT_TRUE(EnvironmentNames(nullptr).empty());
}

} // namespace
} // namespace lumox::system
