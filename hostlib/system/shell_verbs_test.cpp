// Shell.open, print and findExecutable with the marker program as the recorder: it logs its
// parameters and working folder. The association the test makes lives under HKCR (Wine's
// FindExecutableA and ShellExecuteA read no per-user classes) and is removed afterwards.
#include "hostlib/system/shell_helpers.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace lumox::testing {
namespace {

// The extension's key names the program id, and the program id's key holds the commands. Both are
// set up and removed through these two constants; the tests' document names must end in the same
// extension.
constexpr const char* kExtension = ".lumoxshelltest";
constexpr const char* kProgId = "LumoxShellTest.File";

// Sets a key's unnamed value. RegCreateKeyExA also makes the missing keys along the path, so
// "shell\\open\\command" needs no separate calls for its parents.
bool SetDefault(const std::string& key, const std::string& value) {
    HKEY made = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &made, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size of a REG_SZ value counts the terminator, hence the added 1.
    const LONG rc = RegSetValueExA(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(made);
    return rc == ERROR_SUCCESS;
}

// Windows paths may come back in another letter case. CompareStringA returns CSTR_EQUAL for a
// match and 0 for a failure, so its result cannot be tested like strcmp's.
bool SameText(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

class ShellVerbs : public HostClassTest {
protected:
    void SetUp() override {
        HostClassTest::SetUp();
        // The recorder is a copy in the test's own folder, and its logs take their names from its
        // path: "recorder.exe.txt" and "recorder.exe.cwd.txt". Each test thus reads only what its
        // own copy wrote.
        recorder = PathOf("recorder.exe");
        ASSERT_TRUE(CopyFileA(WinePath(LUMOX_SHELL_MARKER).c_str(), recorder.c_str(), FALSE));
        ASSERT_TRUE(SetDefault(kExtension, kProgId));
        // The program path is quoted so that spaces cannot split it. The open command reads
        // "...\recorder.exe" opened "%1"; the shell puts the document's path in place of %1, and
        // the word before it shows in the log which verb ran.
        const std::string command = "\"" + recorder + "\" ";
        ASSERT_TRUE(SetDefault(std::string(kProgId) + "\\shell\\open\\command", command + "opened \"%1\""));
        ASSERT_TRUE(SetDefault(std::string(kProgId) + "\\shell\\print\\command", command + "printed \"%1\""));
    }
    // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so a half-made association is
    // removed too. SHDeleteKeyA deletes the subkeys as well, which the nested command keys need.
    void TearDown() override {
        SHDeleteKeyA(HKEY_CLASSES_ROOT, kExtension);
        SHDeleteKeyA(HKEY_CLASSES_ROOT, kProgId);
        HostClassTest::TearDown();
    }

    // What the recorder logged, once it has run.
    std::string Logged() {
        // The marker text matches no expected log, so a recorder that never ran shows up as such
        // in the failed comparison.
        if (!WaitForFile(recorder + ".txt", 10000)) return "(not run)";
        Sleep(200);
        return ReadFileText(recorder + ".txt");
    }

    std::string recorder;
};

TEST_F(ShellVerbs, OpenPassesTheParametersAndTheFolder) {
    const std::string folder = PathOf("work");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(Call("Shell", "open", {Str(recorder), Str(folder), Str("p1 p2")}).tag, TAG_UNDEFINED);
    EXPECT_EQ(Logged(), "p1 p2");
    // The folder log is read after Logged has waited for the recorder; it has no wait of its own.
    EXPECT_TRUE(SameText(ReadFileText(recorder + ".cwd.txt"), folder)) << ReadFileText(recorder + ".cwd.txt");
}

TEST_F(ShellVerbs, OpenAndPrintRunTheAssociationsCommands) {
    const std::string document = PathOf("doc.lumoxshelltest");
    std::ofstream(document) << "text";
    Call("Shell", "print", {Str(document)});
    EXPECT_EQ(Logged(), "printed \"" + document + "\"");
    // Without this delete the second Logged would find the print log at once and return it before
    // the open command has run.
    DeleteFileA((recorder + ".txt").c_str());
    Call("Shell", "open", {Str(document)});
    EXPECT_EQ(Logged(), "opened \"" + document + "\"");
}

TEST_F(ShellVerbs, FindExecutableNamesTheAssociatedProgram) {
    const std::string document = PathOf("doc.lumoxshelltest");
    std::ofstream(document) << "text";
    const Value found = Call("Shell", "findExecutable", {Str(document)});
    ASSERT_EQ(found.tag, TAG_STRING);
    EXPECT_TRUE(SameText(Text(found), recorder)) << Text(found);
}

// Wine's explorer opens a window of class "ExplorerWClass" titled with the folder's name.
TEST_F(ShellVerbs, ExploreOpensTheFoldersWindow) {
    // The window is looked up by its title, so the process id goes into the folder's name to keep
    // it apart from windows of other runs.
    const std::string name = "explore-me-" + std::to_string(GetCurrentProcessId());
    const std::string folder = PathOf(name);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    Call("Shell", "explore", {Str(folder)});
    HWND window = nullptr;
    // Up to 200 tries with 50 ms between them, about ten seconds for the explorer to start.
    for (int i = 0; i < 200 && window == nullptr; ++i) {
        window = FindWindowA("ExplorerWClass", name.c_str());
        if (window == nullptr) Sleep(50);
    }
    ASSERT_NE(window, nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Opened before the close is posted, while the process is sure to be there. The wait then
    // checks that explorer ends with its window.
    const HANDLE explorer = OpenProcess(SYNCHRONIZE, FALSE, process);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (explorer != nullptr) {
        EXPECT_EQ(WaitForSingleObject(explorer, 10000), WAIT_OBJECT_0);
        CloseHandle(explorer);
    }
}

TEST_F(ShellVerbs, MissingFileArgumentsDoNothing) {
    for (const char* verb : {"open", "explore", "print"}) EXPECT_EQ(Call("Shell", verb).tag, TAG_UNDEFINED) << verb;
    // That nothing starts cannot be waited for, so the test allows half a second for a wrongly
    // started recorder to leave its log.
    Sleep(500);
    EXPECT_FALSE(FileExists(recorder + ".txt"));
}

} // namespace
} // namespace lumox::testing
