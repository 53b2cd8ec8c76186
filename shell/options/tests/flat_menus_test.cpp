// The flat menu hook under Wine: a pop-up menu's window of this thread carries the style and the
// saved procedure while it is open, and loses both when it goes; without the hook it has neither.
#include "shell/options/flat_menus.h"

#include "hostlib/ui/testing/dialog_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace lumox::options {
namespace {

using ui::testing::DialogDriver;
using ui::testing::WaitForWindow;

struct MenuSeen {
    HWND window = nullptr;
    bool style = false, oldProcedure = false;
};

// Tracks a one-item menu from a shown window; a second thread looks at its window, then ends it.
MenuSeen trackMenu() {
    HWND owner = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150, nullptr,
                                 nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Item");
    MenuSeen seen;
    const DWORD thread = GetCurrentThreadId();
    DialogDriver driver([&seen, thread, owner] {
        seen.window = WaitForWindow({0, thread}, "#32768", [](HWND) { return true; });
        if (seen.window) {
            seen.style = GetPropW(seen.window, L"XPWndProp_MenuXP") != nullptr;
            seen.oldProcedure = GetPropW(seen.window, L"XPWndProp_OldProc") != nullptr;
        }
        PostMessageW(owner, WM_CANCELMODE, 0, 0);
    });
    SetForegroundWindow(owner);
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    driver.join();
    DestroyMenu(menu);
    DestroyWindow(owner);
    return seen;
}

TEST(FlatMenus, MenuWindowsCarryTheStyleWhileOpen) {
    ASSERT_TRUE(installFlatMenuHook());
    const MenuSeen seen = trackMenu();
    removeFlatMenuHook();
    ASSERT_NE(seen.window, nullptr);
    EXPECT_TRUE(seen.style);
    EXPECT_TRUE(seen.oldProcedure);
    // Gone with the menu (or, where the system keeps the window, the properties are gone).
    EXPECT_TRUE(!IsWindow(seen.window) || GetPropW(seen.window, L"XPWndProp_MenuXP") == nullptr);
}

TEST(FlatMenus, WithoutTheHookMenuWindowsAreTheSystems) {
    removeFlatMenuHook();
    const MenuSeen seen = trackMenu();
    ASSERT_NE(seen.window, nullptr);
    EXPECT_FALSE(seen.style);
    EXPECT_FALSE(seen.oldProcedure);
}

} // namespace
} // namespace lumox::options
