// Shell.emptyRecycleBin in a packaged player: the shell's question is owned by the player's main
// frame, No keeps what the bin holds and Yes empties it. Wine's recycle bin is the session's XDG
// trash, which lies in the build tree; without that the test does not run (it would empty the
// user's own trash).
#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/app/tests/host_classes/host_class_package.h"

#include <shellapi.h>

#include <cstdint>
#include <cstdlib>

namespace lumox::app::test {
namespace {

std::int64_t itemsInBin() {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    if (FAILED(SHQueryRecycleBinA(nullptr, &info))) return -1;
    return info.i64NumItems;
}

using RecycleBin = HostClassPackage;

TEST_F(RecycleBin, TheQuestionIsOwnedByTheMainFrameAndOnlyYesEmpties) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data == nullptr || std::string(data).rfind(LUMOX_BUILD_TREE "/", 0) != 0) {
        GTEST_SKIP() << "the session's trash is not inside the build tree";
    }
    const std::string file = folder() + "to-the-bin.txt";
    package::writeWholeFile(file, "text");
    const std::string from = file + std::string(1, '\0'); // a list closed by an empty name
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    ASSERT_EQ(SHFileOperationA(&operation), 0);
    const std::int64_t before = itemsInBin();
    ASSERT_GE(before, 1);

    const std::string exe = pack("Shell.emptyRecycleBin();\ntrace(\"first answered\");\n"
                                 "Shell.emptyRecycleBin();\ntrace(\"second answered\");\ntrace(\"done\");\n");
    std::vector<bool> ownedByFrame;
    std::int64_t afterNo = -2;
    const auto lines = play(exe, [&](DWORD process) {
        HWND dialog = ui::testing::WaitForWindow({process, 0}, "#32770", [](HWND) { return true; }, 0);
        if (!dialog || ownedByFrame.size() == 2 || GetPropA(dialog, "LumoxTestAnswered")) return;
        SetPropA(dialog, "LumoxTestAnswered", reinterpret_cast<HANDLE>(1));
        HWND frame = windowOf(process, "LumoxMainFrame", false);
        ownedByFrame.push_back(frame != nullptr && GetWindow(dialog, GW_OWNER) == frame);
        if (ownedByFrame.size() == 1) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        } else {
            afterNo = itemsInBin();
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        }
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"first answered", "second answered"}));
    EXPECT_EQ(ownedByFrame, (std::vector<bool>{true, true}));
    EXPECT_EQ(afterNo, before);
    EXPECT_EQ(itemsInBin(), 0);
}

} // namespace
} // namespace lumox::app::test
