// Shell.getSpecialFolder and findExecutable in the test prefix, against the shell calls the test
// makes itself.
#include "hostlib/testing/host_class_test.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumox::testing {
namespace {

// Restores an environment variable of the test process.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        char value[32768];
        const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        if (n > 0 && n < sizeof value) value_ = std::string(value, n);
    }
    ~SavedVariable() { SetEnvironmentVariableA(name_, value_ ? value_->c_str() : nullptr); }

private:
    const char* name_;
    std::optional<std::string> value_;
};

std::string ShellPath(int csidl) {
    char path[MAX_PATH] = {};
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items))) return "(none)";
    SHGetPathFromIDListA(items, path);
    CoTaskMemFree(items);
    return path;
}

std::string WindowsFolder() {
    char path[MAX_PATH] = {};
    GetWindowsDirectoryA(path, MAX_PATH);
    return path;
}

using ShellFolders = HostClassTest;

TEST_F(ShellFolders, EveryNameResolvesAsTheShellGivesIt) {
    const std::vector<std::pair<const char*, int>> folders{
        {"appdata", CSIDL_APPDATA},         {"cookies", CSIDL_COOKIES},
        {"desktop", CSIDL_DESKTOPDIRECTORY}, {"desktop all", CSIDL_COMMON_DESKTOPDIRECTORY},
        {"favorites", CSIDL_FAVORITES},     {"fonts", CSIDL_FONTS},
        {"history", CSIDL_HISTORY},         {"internet cache", CSIDL_INTERNET_CACHE},
        {"my documents", CSIDL_PERSONAL},   {"nethood", CSIDL_NETHOOD},
        {"printers", CSIDL_PRINTHOOD},      {"programs", CSIDL_PROGRAMS},
        {"programs all", CSIDL_COMMON_PROGRAMS}, {"recent", CSIDL_RECENT},
        {"sendto", CSIDL_SENDTO},           {"startmenu", CSIDL_STARTMENU},
        {"startmenu all", CSIDL_COMMON_STARTMENU}, {"startup", CSIDL_STARTUP},
        {"startup all", CSIDL_COMMON_STARTUP}, {"templates", CSIDL_TEMPLATES},
    };
    for (const auto& [name, csidl] : folders) {
        const Value path = Call("Shell", "getSpecialFolder", {Str(name)});
        ASSERT_EQ(path.tag, TAG_STRING) << name;
        EXPECT_EQ(Text(path), ShellPath(csidl)) << name;
    }
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("windows")})), WindowsFolder());
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("system")})), system);
    // Any letter case.
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("Desktop ALL")})), ShellPath(CSIDL_COMMON_DESKTOPDIRECTORY));
    for (const char* none : {"recycle bin", "nowhere", ""}) {
        EXPECT_EQ(Call("Shell", "getSpecialFolder", {Str(none)}).tag, TAG_NULL) << none;
    }
    EXPECT_EQ(Call("Shell", "getSpecialFolder").tag, TAG_NULL);
}

TEST_F(ShellFolders, TempAndProgramFilesFallBackInTurn) {
    const SavedVariable tmp("TMP"), temp("TEMP"), programFiles("ProgramFiles");
    SetEnvironmentVariableA("TMP", "C:\\from-tmp");
    SetEnvironmentVariableA("TEMP", "C:\\from-temp");
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("temp")})), "C:\\from-tmp");
    ASSERT_EQ(Call("Shell", "delEnvironmentVariable", {Str("TMP")}).tag, TAG_BOOLEAN);
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("temp")})), "C:\\from-temp");
    Call("Shell", "delEnvironmentVariable", {Str("TEMP")});
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("temp")})), WindowsFolder());
    // A value too long for the folder buffers gives null, never a cut path.
    SetEnvironmentVariableA("TMP", ("C:\\" + std::string(300, 'x')).c_str());
    EXPECT_EQ(Call("Shell", "getSpecialFolder", {Str("temp")}).tag, TAG_NULL);

    SetEnvironmentVariableA("ProgramFiles", "C:\\from-variable");
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("program files")})), "C:\\from-variable");
    Call("Shell", "delEnvironmentVariable", {Str("ProgramFiles")});
    EXPECT_EQ(Text(Call("Shell", "getSpecialFolder", {Str("Program Files")})), "C:\\Program Files");
}

TEST_F(ShellFolders, FindExecutableNamesTheProgramOrGivesNull) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const Value found = Call("Shell", "findExecutable", {Str(self)});
    ASSERT_EQ(found.tag, TAG_STRING);
    EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, Text(found).c_str(), -1, self, -1), CSTR_EQUAL)
        << Text(found);
    const std::string unassociated = PathOf("plain.lumoxnoassoc");
    const HANDLE made = CreateFileA(unassociated.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    for (const std::string& file : {PathOf("missing.exe"), unassociated}) {
        EXPECT_EQ(Call("Shell", "findExecutable", {Str(file)}).tag, TAG_NULL) << file;
    }
    EXPECT_EQ(Call("Shell", "findExecutable").tag, TAG_NULL);
}

} // namespace
} // namespace lumox::testing
