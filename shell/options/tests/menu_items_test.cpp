// The custom menu items under Wine: the system menu's items for each contextMenu value (with the
// recursive copy of the Flash Player sub-menu), the notification menu for each frame state, the
// greying of the right-click menu, the notification icon's show/hide toggle, and the help
// library's place.
#include "shell/options/custom_menu_items.h"
#include "shell/options/help_command.h"
#include "shell/options/menu_greying.h"
#include "shell/options/notification_menu.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace lumox::options {
namespace {

HINSTANCE resources() { return GetModuleHandleW(nullptr); }

// A plain top-level window with the system's own system menu.
class PlainWindow {
public:
    explicit PlainWindow(DWORD style = WS_OVERLAPPEDWINDOW) {
        window_ = CreateWindowExA(0, "STATIC", "Demo", style, 10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr);
    }
    ~PlainWindow() { DestroyWindow(window_); }
    HWND handle() const { return window_; }

private:
    HWND window_;
};

std::string menuText(HMENU menu, int position) {
    char text[128] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// One entry per item: "-" a separator, ">text" a pop-up, "text=id" a command; "*" marks the
// default item.
std::vector<std::string> describe(HMENU menu, int from = 0) {
    std::vector<std::string> items;
    for (int i = from; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        std::string entry;
        if (info.fType & MFT_SEPARATOR) {
            entry.assign("-");
        } else if (info.hSubMenu) {
            entry.assign(">").append(menuText(menu, i));
        } else {
            entry.assign(menuText(menu, i)).append("=").append(std::to_string(info.wID));
        }
        if (info.fState & MFS_DEFAULT) entry.append("*");
        items.push_back(std::move(entry));
    }
    return items;
}

using Items = std::vector<std::string>;

const std::string kPlayer = ">Macromedia Flash Player";
const std::string kConfig = "Config...=32777", kHelp = "Help=32778", kAbout = "About...=32780";

TEST(SystemMenuItems, FollowContextMenu) {
    struct Case {
        std::uint32_t contextMenu;
        Items expected;
    };
    const Case cases[] = {
        {0x0, {}},
        {0x2, {}},
        {0x1113, {}},  // not extended wins over the items
        {0x1, {"-", kConfig}},
        {0x10, {"-", kPlayer}},
        {0x100, {"-", kAbout}},  // one separator, not two
        {0x1000, {"-", kHelp}},
        {0x1100, {"-", kHelp, "-", kAbout}},
        {0x1111, {"-", kPlayer, kConfig, kHelp, "-", kAbout}},
    };
    PlainWindow window;
    HMENU system = GetSystemMenu(window.handle(), FALSE);
    const int base = GetMenuItemCount(system);
    ASSERT_GT(base, 0);
    const Items before = describe(system);
    for (const Case& c : cases) {
        // Each rebuild starts from whatever the previous one left.
        rebuildMenus(system, base, c.contextMenu, resources());
        EXPECT_EQ(describe(system, base), c.expected) << std::hex << c.contextMenu;
        Items head = describe(system);
        head.resize(static_cast<std::size_t>(base));
        EXPECT_EQ(head, before) << "the system's own items stay";
    }
}

TEST(SystemMenuItems, CopyTheFlashPlayerMenuRecursively) {
    PlainWindow window;
    HMENU system = GetSystemMenu(window.handle(), FALSE);
    const int base = GetMenuItemCount(system);
    rebuildMenus(system, base, 0x10, resources());
    HMENU player = GetSubMenu(system, base + 1);
    ASSERT_NE(player, nullptr);
    const Items expected{"Zoom In=20042", "Zoom Out=20030", "100%=20046", "Show All=20034", "-", ">Quality", "-",
                         "Play=20039", "Loop=20043", "-", "Rewind=20025", "Forward=20040", "Back=20041", "-",
                         "About Macromedia Flash Player...=20044"};
    EXPECT_EQ(describe(player), expected);
    HMENU quality = GetSubMenu(player, 5);
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(describe(quality), (Items{"Low=20035", "Medium=20036", "High=20037"}));
    // The copy is the system menu's own: the resource's menu is gone, the copy still works.
    rebuildMenus(system, base, 0x10, resources());
    EXPECT_EQ(describe(GetSubMenu(system, base + 1)), expected);
}

TEST(NotificationMenu, FollowsFrameStateAndContextMenu) {
    struct Case {
        FrameState state;
        std::uint32_t contextMenu;
        Items expected;
    };
    const Case cases[] = {
        {FrameState::Hidden, 0x0, {"Show Demo=32784*", "-", "&Close=8"}},
        {FrameState::Shown, 0x100, {"Hide Demo=32784*", "-", kAbout, "-", "&Close=8"}},
        {FrameState::Minimized, 0x1001, {"Restore Demo=32784*", "-", kConfig, kHelp, "-", "&Close=8"}},
        {FrameState::Shown, 0x12, {"Hide Demo=32784*", "-", "&Close=8"}},
        {FrameState::Hidden, 0x1111,
         {"Show Demo=32784*", "-", kPlayer, kConfig, kHelp, "-", kAbout, "-", "&Close=8"}},
    };
    for (const Case& c : cases) {
        HMENU menu = buildNotificationMenu(c.state, "Demo", c.contextMenu, resources());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(describe(menu), c.expected) << std::hex << c.contextMenu;
        DestroyMenu(menu);
    }
}

TEST(NotificationMenu, FrameStateOfAWindow) {
    PlainWindow window;
    EXPECT_EQ(frameStateOf(window.handle()), FrameState::Hidden);
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    EXPECT_EQ(frameStateOf(window.handle()), FrameState::Shown);
    ShowWindow(window.handle(), SW_MINIMIZE);
    EXPECT_EQ(frameStateOf(window.handle()), FrameState::Minimized);
}

TEST(NotificationMenu, ToggleCyclesHiddenShownHidden) {
    PlainWindow window;
    HWND frame = window.handle();
    toggleFrame(frame);  // hidden: shown and restored
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_FALSE(IsIconic(frame));
    toggleFrame(frame);  // shown: minimized, then hidden
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(IsIconic(frame));
    toggleFrame(frame);  // hidden again: shown and restored
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_FALSE(IsIconic(frame));
    ShowWindow(frame, SW_MINIMIZE);
    toggleFrame(frame);  // minimized: restored
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_FALSE(IsIconic(frame));
}

TEST(MenuGreying, FollowsBorderStyleIconsAndPlacement) {
    struct Case {
        std::uint32_t borderStyle, borderIcons;
        bool restorable;
        bool restore, size, maximize, minimize;  // enabled?
    };
    const Case cases[] = {
        {0x100, 0x111, false, false, true, true, true},   // resizable, all icons
        {0x100, 0x111, true, true, true, true, true},     // maximized
        {0x10, 0x110, false, false, false, false, true},  // single border, no maximize icon
        {0x10, 0x101, false, false, false, true, false},  // single border, no minimize icon
        {0x1, 0x111, false, false, false, false, true},   // no border: no maximize
        {0x1100, 0x100, true, true, true, false, false},  // small caption, resizable, menu icon only
    };
    PlainWindow window;
    HMENU system = GetSystemMenu(window.handle(), FALSE);
    for (const Case& c : cases) {
        greyUnavailableCommands(system, c.borderStyle, c.borderIcons, c.restorable);
        const auto enabled = [&](UINT command) { return (GetMenuState(system, command, MF_BYCOMMAND) & MF_GRAYED) == 0; };
        EXPECT_EQ(enabled(SC_RESTORE), c.restore) << std::hex << c.borderStyle << " " << c.borderIcons;
        EXPECT_EQ(enabled(SC_SIZE), c.size) << std::hex << c.borderStyle << " " << c.borderIcons;
        EXPECT_EQ(enabled(SC_MAXIMIZE), c.maximize) << std::hex << c.borderStyle << " " << c.borderIcons;
        EXPECT_EQ(enabled(SC_MINIMIZE), c.minimize) << std::hex << c.borderStyle << " " << c.borderIcons;
    }
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(HelpCommand, HtmlHelpComesFromTheSystemFolder) {
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(lower(htmlHelpLibraryPath()), lower(std::string(system) + "\\hhctrl.ocx"));
}

} // namespace
} // namespace lumox::options
