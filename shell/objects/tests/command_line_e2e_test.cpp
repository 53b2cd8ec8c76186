// Packaged players and their command line: Application.cmdItems of a player started with an
// exact command line (CreateProcessA gets it as given: Wine would re-quote Unix arguments), and a
// file type registered with Application.associate opened through the shell, from a player under
// a folder with blanks, with a program planted where an unquoted command would lead.
#include "shell/app/tests/player_run.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <shellapi.h>

#include <string>

namespace lumox::objects {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using app::test::fromBuildTree;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);

const std::string kMarker = fromBuildTree(LUMOX_MARKER_EXE);

// A package whose start-up module is `module`, built in a scratch folder.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() : scratch_("objects-command-line"), key_("LumoxObjectsTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        for (const char* folder : {"files", "tmp", "markers"}) CreateDirectoryA((dir_ + folder).c_str(), nullptr);
        env_.set("TMP", dir_ + "tmp");
        env_.set("TEMP", dir_ + "tmp");
        env_.set("LUMOX_TRACE", dir_ + "trace.txt");
        env_.set("LUMOX_MARKER_FOLDER", dir_ + "markers");
    }
    ~CommandLineTest() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    std::string pack(const std::string& module) {
        writeWholeFile(dir_ + "Initialize.lxs", module);
        writeWholeFile(dir_ + "app.json", R"({"identifier": ")" + key_ + R"(/Items", "settings": {"caption": "Items"},
            "files": "files", "compression": 0, "modules": {"Initialize": "Initialize.lxs"}})");
        const std::string exe = dir_ + "app.exe";
        EXPECT_EQ(app::test::runTool(kPack, "\"" + dir_ + "app.json\" -o \"" + exe + "\" --player \"" + kPlayer + "\"",
                                     dir_ + "pack.log"), 0u)
            << readWholeFile(dir_ + "pack.log");
        return exe;
    }
    std::string trace() const { return readWholeFile(dir_ + "trace.txt"); }

    package::ScratchFolder scratch_;
    std::string key_;
    std::string dir_;
    app::test::ChildEnvironment env_;
};

// The module traces the items and ends the run (its false result).
constexpr char kTraceItems[] =
    "var items = Application.cmdItems; var text = '';\n"
    "for (var i = 0; i < items.length; i++) text += '[' + items[i] + ']';\n"
    "if (items.length == 0) { Application.associate('.lxtest', 'LumoxTest.Doc'); trace('associated'); }\n"
    "else trace(items.length + ' ' + text);\n"
    "false;\n";

TEST_F(CommandLineTest, ItemsOfTheCommandLine) {
    const std::string exe = pack(kTraceItems);
    const app::test::WatchedRun run = app::test::runWatched(exe, "\"two words\" 'single quoted' plain", nullptr);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(trace(), "3 [two words][single quoted][plain]\r\n");
}

std::string DefaultValue(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof value;
    return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? value : "(none)";
}

TEST_F(CommandLineTest, AssociatedFilesOpenInThePlayer) {
    const std::string built = pack(kTraceItems);
    char programFiles[MAX_PATH] = {};
    ASSERT_NE(GetEnvironmentVariableA("ProgramFiles", programFiles, MAX_PATH), 0u);
    const std::string folder = std::string(programFiles) + "\\Lumox Test";
    const std::string exe = folder + "\\app.exe";
    const std::string drive = std::string(programFiles).substr(0, 3);  // "C:\"
    const std::string planted = drive + "Program.exe", document = drive + "doc one.lxtest";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(built.c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(kMarker.c_str(), planted.c_str(), FALSE));
    writeWholeFile(document, "a document");
    // The planted program, run by an unquoted command, would get "Files\Lumox" first: its marker
    // then goes to markers\Files\Lumox.txt.
    CreateDirectoryA((dir_ + "markers\\Files").c_str(), nullptr);

    EXPECT_EQ(app::test::runWatched(exe, "", nullptr).exitCode, 0u);
    EXPECT_EQ(trace(), "associated\r\n");
    EXPECT_EQ(DefaultValue(".lxtest"), "LumoxTest.Doc");
    EXPECT_EQ(DefaultValue("LumoxTest.Doc\\DefaultIcon"), exe + ",1");
    EXPECT_EQ(DefaultValue("LumoxTest.Doc\\shell\\open\\command"), "\"" + exe + "\" \"%1\"");

    // Opened through the shell, as a user's double click does.
    DeleteFileA((dir_ + "trace.txt").c_str());
    SHELLEXECUTEINFOA open{};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOCLOSEPROCESS;
    open.lpVerb = "open";
    open.lpFile = document.c_str();
    open.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExA(&open)) << GetLastError();
    if (open.hProcess != nullptr) {
        EXPECT_EQ(WaitForSingleObject(open.hProcess, 30000), WAIT_OBJECT_0);
        CloseHandle(open.hProcess);
    }
    EXPECT_EQ(trace(), "1 [" + document + "]\r\n");
    for (const char* pattern : {"markers\\*.txt", "markers\\Files\\*.txt"}) {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((dir_ + pattern).c_str(), &found);
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "the planted " << planted << " ran";
        if (search != INVALID_HANDLE_VALUE) FindClose(search);
    }

    SHDeleteKeyA(HKEY_CLASSES_ROOT, ".lxtest");
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "LumoxTest.Doc");
    DeleteFileA(document.c_str());
    DeleteFileA(planted.c_str());
    DeleteFileA(exe.c_str());
    RemoveDirectoryA(folder.c_str());
}

} // namespace
} // namespace lumox::objects
