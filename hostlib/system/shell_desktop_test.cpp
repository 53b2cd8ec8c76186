// Shell's recent documents and desktop wallpaper in the test prefix, checked through the test's
// own registry reads and system calls; the wallpaper is put back afterwards.
#include "hostlib/testing/host_class_test.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace lumox::testing {
namespace {

constexpr const char* kRecentDocsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";

bool KeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<std::string> StoredWallpaper() {
    char text[MAX_PATH] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "Wallpaper", RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(text);
}

std::string ActiveWallpaper() {
    char text[MAX_PATH] = {};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, text, 0);
    return text;
}

using ShellDesktop = HostClassTest;

TEST_F(ShellDesktop, RecentDocumentsAreListedAndCleared) {
    const std::string document = PathOf("recent-test.txt");
    std::ofstream(document) << "text";
    EXPECT_EQ(Call("Shell", "addToRecentDocs", {Str(document)}).tag, TAG_UNDEFINED);
    char recent[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, recent, CSIDL_RECENT, FALSE));
    const std::string link = std::string(recent) + "\\recent-test.txt.lnk";
    EXPECT_NE(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES) << link;
    EXPECT_TRUE(KeyExists(kRecentDocsKey));
    Call("Shell", "clearRecentDocs");
    EXPECT_FALSE(KeyExists(kRecentDocsKey));
    DeleteFileA(link.c_str());
}

TEST_F(ShellDesktop, WallpaperUpdatesTheProfileOnlyWhenAsked) {
    const std::optional<std::string> stored = StoredWallpaper();
    const std::string active = ActiveWallpaper();
    const std::string first = PathOf("first.bmp"), second = PathOf("second.bmp");

    EXPECT_EQ(Call("Shell", "setDesktopWallpaper", {Str(first)}).tag, TAG_BOOLEAN);
    EXPECT_EQ(StoredWallpaper(), first);
    EXPECT_EQ(ActiveWallpaper(), first);

    const Value changed = Call("Shell", "setDesktopWallpaper", {Str(second), Value::Boolean(false), Value::Boolean(false)});
    EXPECT_EQ(changed.tag, TAG_BOOLEAN);
    EXPECT_EQ(StoredWallpaper(), first);
    EXPECT_EQ(ActiveWallpaper(), second);
    EXPECT_EQ(Call("Shell", "setDesktopWallpaper").tag, TAG_BOOLEAN);

    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(active.c_str()), 0);
    if (stored) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegSetValueExA(key, "Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored->c_str()),
                           static_cast<DWORD>(stored->size() + 1));
            RegCloseKey(key);
        }
    }
}

} // namespace
} // namespace lumox::testing
