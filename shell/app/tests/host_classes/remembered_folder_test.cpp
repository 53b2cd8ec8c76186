// Dialogs.fileOpen2 across two runs of a packaged player: the first run's choice in another folder
// is remembered under the package's registry key, and the second run's dialogue starts in that
// folder (a bare file name typed there names the file in it, not in the default folder).
#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/app/tests/host_classes/host_class_package.h"

#include <cctype>

namespace lumox::app::test {
namespace {

using package::writeWholeFile;

constexpr int kFileNameBox = 0x47C; // cmb13 of the Explorer-style dialogue

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class RememberedFolder : public HostClassPackage {
protected:
    RememberedFolder() {
        for (const char* sub : {"default", "other"}) CreateDirectoryA((folder() + sub).c_str(), nullptr);
        for (const char* file : {"default\\second.txt", "other\\first.txt", "other\\second.txt"})
            writeWholeFile(folder() + file, "text\r\n");
    }

    std::string pack() {
        return HostClassPackage::pack("var chosen = Dialogs.fileOpen2(\"Text|*.txt\", " + quoted(folder() + "default") +
                                      ", true);\ntrace(\"chose \" + chosen);\ntrace(\"done\");\n");
    }

    // Plays the package and chooses `typed` in its file dialogue: set into the name box, or typed
    // on the keyboard.
    std::vector<std::string> playChoosing(const std::string& exe, const std::string& typed, bool withKeys) {
        bool chose = false;
        const auto lines = play(exe, [&](DWORD process) {
            if (chose) return;
            const auto isFileDialog = [](HWND w) { return GetDlgItem(w, kFileNameBox) != nullptr; };
            HWND dialog = ui::testing::WaitForWindow({process, 0}, "#32770", isFileDialog, 0);
            if (!dialog) return;
            if (withKeys) {
                chose = GetForegroundWindow() == dialog &&
                        ui::testing::TypeKeys(std::wstring(typed.begin(), typed.end())) && ui::testing::PressKey(VK_RETURN);
            } else {
                ui::testing::SetControlText(dialog, kFileNameBox, typed);
                ui::testing::PressButton(dialog, IDOK);
                chose = true;
            }
        });
        EXPECT_TRUE(chose) << "no file dialogue was shown";
        return lines;
    }

    std::string remembered() const {
        char value[MAX_PATH] = {};
        DWORD size = sizeof value;
        const std::string key = profileKey() + "\\Settings";
        if (SHGetValueA(HKEY_CURRENT_USER, key.c_str(), "FDN_LastDir", nullptr, value, &size) != ERROR_SUCCESS) return "";
        return value;
    }
};

TEST_F(RememberedFolder, TheNextRunStartsInTheFolderOfTheLastChoice) {
    const std::string exe = pack();
    const auto first = playChoosing(exe, folder() + "other\\first.txt", false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(lower(first[0]), lower("chose " + folder() + "other\\first.txt"));
    EXPECT_EQ(lower(remembered()), lower(folder() + "other"));

    const auto second = playChoosing(exe, "second.txt", true);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(lower(second[0]), lower("chose " + folder() + "other\\second.txt"));
}

} // namespace
} // namespace lumox::app::test
