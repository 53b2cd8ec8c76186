// Shell.getFileVersionInfo on executables built with version resources, under Wine. The
// properties are listed sorted: the order of a for-in walk is the engine's own.
#include "hostlib/system/shell_helpers.h"
#include "hostlib/testing/host_class_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace lumox::testing {
namespace {

using ShellVersion = HostClassTest;

TEST_F(ShellVersion, AFullResourceGivesItsNumbersTranslationAndEveryString) {
    Global("fullPath") = Str(WinePath(LUMOX_VERSION_FULL));
    const ScriptOutcome outcome = RunScript(
        "var v = Shell.getFileVersionInfo(fullPath); var names = [];"
        "for (var k in v) names.push(k + '=' + v[k]); names.sort(); names.join('|')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last,
              "comments=test comments|companyName=Test Company|fileDescription=Version test program|"
              "fileVersion=1.2.3.4|fileVersionNum=281483566841860|internalName=version_full|"
              "legalCopyright=Copyright nobody|legalTrademarks=|originalFilename=shell_version_full.exe|"
              "privateBuild=private 9|productName=Version Test|productVersion=5.6.7.8|"
              "productVersionNum=1407400653815816|specialBuild=special 10|translation=67699888");
}

TEST_F(ShellVersion, WithoutATranslationOnlyTheNumbers) {
    Global("fixedPath") = Str(WinePath(LUMOX_VERSION_FIXED));
    const ScriptOutcome outcome = RunScript(
        "var v = Shell.getFileVersionInfo(fixedPath); var names = [];"
        "for (var k in v) names.push(k + '=' + v[k]); names.sort(); names.join('|')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "fileVersionNum=281483566841860|productVersionNum=1407400653815816");
}

TEST_F(ShellVersion, NoResourceATextFileAndAMissingFileGiveNull) {
    std::ofstream(PathOf("text.txt")) << "not a program\r\n";
    for (const std::string& path : {WinePath(LUMOX_SHELL_MARKER), PathOf("text.txt"), PathOf("missing.exe")}) {
        EXPECT_EQ(Call("Shell", "getFileVersionInfo", {Str(path)}).tag, TAG_NULL) << path;
    }
    EXPECT_EQ(Call("Shell", "getFileVersionInfo").tag, TAG_NULL);
}

} // namespace
} // namespace lumox::testing
