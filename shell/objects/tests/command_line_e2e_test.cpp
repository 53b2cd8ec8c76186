// Application.cmdItems of a packaged player started with an exact command line (CreateProcessA
// gets it as given: Wine would re-quote Unix arguments): quoted items of both kinds and a plain
// one, the program left out.
#include "shell/app/tests/player_run.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>

namespace lumox::objects {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using app::test::fromBuildTree;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);

TEST(CommandLineTest, ItemsOfTheCommandLine) {
    package::ScratchFolder scratch("objects-command-line");
    const std::string dir = scratch.path();
    const std::string key = "LumoxObjectsTest-" + package::Win32HostSystem().newGuid();
    CreateDirectoryA((dir + "files").c_str(), nullptr);
    CreateDirectoryA((dir + "tmp").c_str(), nullptr);
    // The start-up module traces the items and ends the run (its false result).
    writeWholeFile(dir + "Initialize.lxs",
                   "var items = Application.cmdItems; trace(items.length);\n"
                   "for (var i = 0; i < items.length; i++) trace('[' + items[i] + ']');\n"
                   "false;\n");
    writeWholeFile(dir + "app.json", R"({"identifier": ")" + key + R"(/Items", "settings": {"caption": "Items"},
        "files": "files", "compression": 0, "modules": {"Initialize": "Initialize.lxs"}})");
    const std::string exe = dir + "app.exe";
    ASSERT_EQ(app::test::runTool(kPack, "\"" + dir + "app.json\" -o \"" + exe + "\" --player \"" + kPlayer + "\"",
                                 dir + "pack.log"), 0u)
        << readWholeFile(dir + "pack.log");

    app::test::ChildEnvironment env;
    env.set("TMP", dir + "tmp");
    env.set("TEMP", dir + "tmp");
    env.set("LUMOX_TRACE", dir + "trace.txt");
    const app::test::WatchedRun run = app::test::runWatched(exe, "\"two words\" 'single quoted' plain", nullptr);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(readWholeFile(dir + "trace.txt"), "3\r\n[two words]\r\n[single quoted]\r\n[plain]\r\n");
    SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key.substr(0, key.find('/'))).c_str());
}

} // namespace
} // namespace lumox::objects
