// The "Open" dialog's "Browse..." button under Wine: the system's file dialog opens over it with
// the movie filter, a chosen file's path lands in "Location:", and Cancel leaves the field as it
// was. A second thread drives both dialogs with messages while this one runs them.
#include "framework/tests/test_support.h"
#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/open_dialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <dlgs.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumox::mainframe {
namespace {

using ui::testing::ComboItems;
using ui::testing::ListedNames;
using ui::testing::WaitForDialog;
using ui::testing::WindowText;

// What the driver saw; checked on the test's thread once both dialogs are gone.
struct BrowseSeen {
    bool openDialog = false;
    bool fileDialog = false;
    std::vector<std::string> fileTypes;
    std::vector<std::string> listed;
    std::string locationAfterBrowse;
};

// Types `initial` into "Location:", presses "Browse...", then picks `pick` in the file dialog
// (typed into its file name field and confirmed) or cancels it when there is none; reads the
// location back and presses OK on "Open".
class BrowseDriver {
public:
    BrowseDriver(std::string initial, std::optional<std::string> pick)
        : initial_(std::move(initial)), pick_(std::move(pick)), thread_([this] { run(); }) {}
    ~BrowseDriver() { join(); }
    const BrowseSeen& seen() {
        join();
        return seen_;
    }

private:
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    void run() {
        HWND open = WaitForDialog([](HWND w) { return WindowText(w) == "Open" && GetDlgItem(w, kOpenBrowseButton); });
        if (!open) return;
        seen_.openDialog = true;
        SetDlgItemTextA(open, kOpenLocationEdit, initial_.c_str());
        PostMessageA(GetDlgItem(open, kOpenBrowseButton), BM_CLICK, 0, 0);
        HWND file = WaitForDialog([open](HWND w) { return GetWindow(w, GW_OWNER) == open; });
        if (file) {
            seen_.fileDialog = true;
            seen_.fileTypes = ComboItems(GetDlgItem(file, cmb1));
            seen_.listed = ListedNames(file);
            if (pick_) {
                HWND name = GetDlgItem(file, cmb13) ? GetDlgItem(file, cmb13) : GetDlgItem(file, edt1);
                SetWindowTextA(name, pick_->c_str());
                PostMessageA(file, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(file, IDOK)));
            } else {
                PostMessageA(file, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(file, IDCANCEL)));
            }
            for (int i = 0; i < 500 && IsWindow(file); ++i) Sleep(10);
        }
        char location[1024] = {};
        GetDlgItemTextA(open, kOpenLocationEdit, location, sizeof location);
        seen_.locationAfterBrowse = location;
        PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    std::string initial_;
    std::optional<std::string> pick_;
    BrowseSeen seen_;
    std::thread thread_;
};

bool listedStartingWith(const std::vector<std::string>& names, const std::string& stem) {
    for (const std::string& name : names)
        if (name.rfind(stem, 0) == 0) return true;
    return false;
}

class OpenDialogBrowseTest : public testing::Test {
protected:
    static constexpr const char* kFiles[] = {"clip.swf", "projector.spl", "readme.txt"};

    void SetUp() override {
        // The file dialog starts in the current folder: one with two movies and a text file.
        folder_ = ansiFromWide(test::makeTempFolder(L"open-browse"));
        for (const char* name : kFiles) {
            const std::string path = folder_ + "\\" + name;
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
        }
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        previousFolder_ = current;
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    }
    void TearDown() override {
        SetCurrentDirectoryA(previousFolder_.c_str());
        for (const char* name : kFiles) DeleteFileA((folder_ + "\\" + name).c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    // Runs "Open" with the driver; the dialog's result and location.
    std::pair<INT_PTR, std::string> runOpen(BrowseDriver& driver) {
        OpenDialog dialog(GetModuleHandleW(nullptr));
        const INT_PTR result = dialog.doModal(nullptr);
        driver.seen();
        return {result, dialog.location};
    }

    std::string folder_;
    std::string previousFolder_;
};

TEST_F(OpenDialogBrowseTest, ChosenMovieLandsInLocation) {
    const std::string movie = folder_ + "\\clip.swf";
    BrowseDriver driver("typed before", movie);
    const auto [result, location] = runOpen(driver);
    const BrowseSeen& seen = driver.seen();
    ASSERT_TRUE(seen.openDialog);
    ASSERT_TRUE(seen.fileDialog);
    EXPECT_EQ(seen.fileTypes, (std::vector<std::string>{"Flash (*.swf,*.spl)", "All Files (*.*)"}));
    // The first filter lists both movie kinds and nothing else.
    EXPECT_TRUE(listedStartingWith(seen.listed, "clip"));
    EXPECT_TRUE(listedStartingWith(seen.listed, "projector"));
    EXPECT_FALSE(listedStartingWith(seen.listed, "readme"));
    EXPECT_EQ(seen.locationAfterBrowse, movie);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(location, movie);
}

TEST_F(OpenDialogBrowseTest, CancelLeavesLocationAsItWas) {
    BrowseDriver driver("http://example.invalid/movie.swf", std::nullopt);
    const auto [result, location] = runOpen(driver);
    const BrowseSeen& seen = driver.seen();
    ASSERT_TRUE(seen.fileDialog);
    EXPECT_EQ(seen.locationAfterBrowse, "http://example.invalid/movie.swf");
    EXPECT_EQ(location, "http://example.invalid/movie.swf");
}

} // namespace
} // namespace lumox::mainframe
