// Shell.emptyRecycleBin with the test player host's frame as owner: the shell asks first, and a
// watcher answers its question No, then Yes. Wine's recycle bin is the XDG trash of the session,
// which points into the build tree; without that the test does not run (it would empty the
// user's own trash).
#include "hostlib/testing/host_class_test.h"
#include "hostlib/ui/testing/dialog_driver.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace lumox::testing {
namespace {

std::int64_t ItemsInBin() {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    if (FAILED(SHQueryRecycleBinA(nullptr, &info))) return -1;
    return info.i64NumItems;
}

// Presses `button` in the first dialog of this process that appears, from a second thread.
class DialogAnswerer {
public:
    explicit DialogAnswerer(int button)
        : driver_([this, button] {
              HWND dialog = ui::testing::WaitForDialog([](HWND) { return true; });
              if (dialog == nullptr) return;
              Sleep(200);
              text_ = ui::testing::ControlText(dialog, 0xFFFF); // the message's static text
              answered_ = PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0) != FALSE;
          }) {}
    bool answered() {
        driver_.join();
        return answered_;
    }
    std::string text() const { return text_; }

private:
    bool answered_ = false;
    std::string text_;
    ui::testing::DialogDriver driver_;
};

class ShellRecycleBin : public PlayerHostClassTest {};

TEST_F(ShellRecycleBin, AsksFirstAndEmptiesOnlyOnYes) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data == nullptr || std::string(data).rfind(LUMOX_BUILD_TREE "/", 0) != 0) {
        GTEST_SKIP() << "the session's trash is not inside the build tree";
    }
    std::string trash = std::string("Z:") + data + "/Trash";
    for (char& c : trash) c = c == '/' ? '\\' : c;
    CreateDirectoryA(trash.c_str(), nullptr);
    CreateDirectoryA((trash + "\\files").c_str(), nullptr);
    CreateDirectoryA((trash + "\\info").c_str(), nullptr);

    const std::string file = PathOf("to-the-bin.txt");
    std::ofstream(file) << "text";
    std::string from = file + std::string(1, '\0');  // a list closed by an empty name
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    ASSERT_EQ(SHFileOperationA(&operation), 0);
    const std::int64_t before = ItemsInBin();
    ASSERT_GE(before, 1);

    {
        DialogAnswerer no(IDNO);
        EXPECT_EQ(Call("Shell", "emptyRecycleBin").tag, TAG_UNDEFINED);
        EXPECT_TRUE(no.answered());
        EXPECT_NE(no.text().find("permanently delete"), std::string::npos) << no.text();
    }
    EXPECT_EQ(ItemsInBin(), before);
    {
        DialogAnswerer yes(IDYES);
        Call("Shell", "emptyRecycleBin");
        EXPECT_TRUE(yes.answered());
    }
    EXPECT_EQ(ItemsInBin(), 0);
}

} // namespace
} // namespace lumox::testing
