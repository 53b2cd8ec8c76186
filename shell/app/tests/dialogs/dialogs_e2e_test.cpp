// Dialogs.fileOpen2 in a packaged player, across two runs: the first run's choice in another
// folder is remembered under the package's registry key, and the second run's dialogue starts in
// that folder (a bare file name typed there names the file in it, not in the default folder).
// This program plays the user: it types into the player's dialogue and closes the player.
#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/app/tests/packaged_app.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumox::app {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using test::fromBuildTree;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
const std::string kMovie = fromBuildTree(LUMOX_DIALOGS_MOVIE);
constexpr int kFileNameBox = 0x47C; // cmb13 of the Explorer-style dialogue

std::string scriptString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return quoted + "\"";
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class RememberedFolder : public ::testing::Test {
protected:
    RememberedFolder() : scratch_("dialogs-e2e"), key_("LumoxDialogsTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        for (const char* folder : {"tmp", "default", "other"}) CreateDirectoryA((dir_ + folder).c_str(), nullptr);
        for (const char* file : {"default\\second.txt", "other\\first.txt", "other\\second.txt"})
            writeWholeFile(dir_ + file, "text\r\n");
    }
    ~RememberedFolder() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str()); }

    std::string pack() {
        const std::string pick = "var chosen = Dialogs.fileOpen2(\"Text|*.txt\", " + scriptString(dir_ + "default") +
                                 ", true);\ntrace(\"chose \" + chosen);\n";
        return test::buildPackage(kPack, kPlayer, dir_ + "app\\", {key_ + "/Profile", "Dialogs", kMovie, {{"Pick", pick}}, ""});
    }

    // Plays the package: chooses `typed` in its file dialogue (set into the name box, or typed on
    // the keyboard) and closes the player once the script has traced its choice. The traced lines.
    std::vector<std::string> playChoosing(const std::string& exe, const std::string& typed, bool withKeys) {
        const std::string trace = dir_ + "trace.txt";
        bool chose = false, closed = false;
        const test::WatchedRun run = test::playPackage(exe, {dir_ + "tmp", trace, dir_ + "standin.log"}, [&](DWORD process) {
            if (!chose) {
                const auto isFileDialog = [](HWND w) { return GetDlgItem(w, kFileNameBox) != nullptr; };
                if (HWND dialog = ui::testing::WaitForWindow({process, 0}, "#32770", isFileDialog, 0)) {
                    if (withKeys) {
                        chose = GetForegroundWindow() == dialog && ui::testing::TypeKeys(std::wstring(typed.begin(), typed.end())) &&
                                ui::testing::PressKey(VK_RETURN);
                    } else {
                        ui::testing::SetControlText(dialog, kFileNameBox, typed);
                        ui::testing::PressButton(dialog, IDOK);
                        chose = true;
                    }
                }
            } else if (!closed && readWholeFile(trace).find("chose ") != std::string::npos) {
                if (HWND frame = test::windowOf(process, "LumoxMainFrame", false)) {
                    PostMessageA(frame, WM_CLOSE, 0, 0);
                    closed = true;
                }
            }
        });
        EXPECT_TRUE(chose) << "no file dialogue was shown";
        EXPECT_EQ(run.exitCode, 0u);
        return test::splitLines(readWholeFile(trace));
    }

    std::string remembered() const {
        char value[MAX_PATH] = {};
        DWORD size = sizeof value;
        const std::string key = "Software\\" + key_ + "\\Profile\\Settings";
        if (SHGetValueA(HKEY_CURRENT_USER, key.c_str(), "FDN_LastDir", nullptr, value, &size) != ERROR_SUCCESS) return "";
        return value;
    }

    package::ScratchFolder scratch_;
    std::string key_, dir_;
};

TEST_F(RememberedFolder, TheNextRunStartsInTheFolderOfTheLastChoice) {
    const std::string exe = pack();
    const auto first = playChoosing(exe, dir_ + "other\\first.txt", false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(lower(first[0]), lower("chose " + dir_ + "other\\first.txt"));
    EXPECT_EQ(lower(remembered()), lower(dir_ + "other"));

    const auto second = playChoosing(exe, "second.txt", true);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(lower(second[0]), lower("chose " + dir_ + "other\\second.txt"));
}

} // namespace
} // namespace lumox::app
