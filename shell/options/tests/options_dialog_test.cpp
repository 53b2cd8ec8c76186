// The options sheet under Wine over a working copy: one field changed through its control on one
// page, then OK, changes only that field (pages never opened included); Cancel changes nothing;
// numbers and the caption are held to their fields' ranges. A second thread drives the sheet.
#include "shell/options/options_dialog.h"

#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/options/options_resources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>

namespace lumox::options {
namespace {

using ui::testing::DialogDriver;
using ui::testing::PressButton;
using ui::testing::SetControlText;
using ui::testing::WaitFor;
using ui::testing::WaitForDialog;
using ui::testing::WindowText;

// Values off every default, so that a stray write shows.
package::SettingsRecord sample() {
    package::SettingsRecord s;
    s.windowShape = 1;
    s.borderStyle = 0x1100;
    s.borderIcons = 0x110;
    s.scaleMode = 0x2;
    s.maskName = "star";
    s.caption = "Demo";
    s.windowSize = 3;
    s.width = 640;
    s.height = 480;
    s.position = 9;
    s.x = 10;
    s.y = 20;
    s.keepRatio = 1;
    s.leftButton = 2;
    s.rightButton = 1;
    s.keyPress = 0x101;
    s.exitKeys = 0x10;
    s.systemLocks = 0x10;
    s.hotKeyCode = 0x1051;  // a high byte the control cannot show
    s.hotKeyModifiers = 0x4;
    s.contextMenu = 0x1001;
    // Bit 0x100 is clear here and in miscFlags, so the "always on top" and "mute" cases have
    // something to turn on: 0x11 becomes 0x111 and 0x1001 becomes 0x1101.
    s.behaviour = 0x11;
    s.miscFlags = 0x1001;
    s.backgroundColour = 0x336699;
    s.helpFile = "help\\Guide.chm";
    s.linkText = "kept";
    return s;
}

// Opens `page` of the shown sheet, lets `edit` work on it, then presses `button`.
INT_PTR runSheet(COptDialog& dialog, const package::SettingsRecord& settings, int page,
                 const std::function<void(HWND)>& edit, int button = IDOK) {
    // The driver has to be started before doModal, which returns only after the sheet is closed,
    // and it is the driver that presses the closing button.
    DialogDriver driver([&] {
        HWND sheet = WaitForDialog([](HWND w) { return WindowText(w) == "Options"; });
        if (!sheet) return;
        // A property sheet creates a page's window when the page is first selected, so selecting
        // it here is what gives the next message a window to return.
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
        HWND current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        // An empty `edit` is allowed and leaves the page as it was loaded.
        if (current && edit) edit(current);
        PressButton(sheet, button);
    });
    const INT_PTR result = dialog.doModal(nullptr, settings);
    // The driver's lambda holds references to this function's parameters, so it must have finished
    // before they go out of scope.
    driver.join();
    return result;
}

TEST(OptionsSheet, HasFivePagesInOrder) {
    COptDialog dialog(GetModuleHandleW(nullptr), "");
    int tabs = 0;
    std::string titles;
    DialogDriver driver([&] {
        HWND sheet = WaitForDialog([](HWND w) { return WindowText(w) == "Options"; });
        if (!sheet) return;
        HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        // The tab count is polled because the sheet's window can be found before its tabs are
        // there; the wait is bounded, and the count is read again afterwards whatever its outcome.
        WaitFor([&] { return SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0) > 0; }, 3000);
        tabs = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < tabs; ++i) {
            SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
            HWND current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            char text[64] = "";
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            // A page without a window adds "?|" instead of "|", so the one comparison of titles
            // checks names, order and page creation together.
            titles += std::string(text) + (current ? "|" : "?|");
        }
        PressButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(dialog.doModal(nullptr, sample()), IDCANCEL);
    // `tabs` and `titles` are written on the driver's thread, so they may be read only after the
    // join.
    driver.join();
    EXPECT_EQ(tabs, 5);
    EXPECT_EQ(titles, "Appearance|Size and Position|Interaction|Behaviour|Miscellaneous|");
}

TEST(OptionsSheet, OneControlChangesOnlyItsField) {
    // `edit` works on the page in the driver's thread, `expect` makes the same change to a copy of
    // the record, and `what` labels a failure.
    struct Case {
        const char* what;
        int page;
        std::function<void(HWND)> edit;
        std::function<void(package::SettingsRecord&)> expect;
    };
    // Each case expects at least one value that differs from sample(), so an ignored edit fails
    // too. The width typed as 70000 must stop at 0xFFFF (65535); cutting it to 16 bits would give
    // 4464 instead.
    const Case cases[] = {
        {"caption typed", 0, [](HWND p) { SetControlText(p, LUMOX_CAPTION, "Typed"); },
         [](package::SettingsRecord& s) { s.caption = "Typed"; }},
        {"border radio", 0, [](HWND p) { PressButton(p, LUMOX_BORDER_SINGLE); },
         [](package::SettingsRecord& s) { s.borderStyle = 0x1010; }},
        {"percentage slider", 1,
         [](HWND p) {
             PressButton(p, LUMOX_SIZE_PERCENT);
             // TBM_SETPOS moves the slider without a scroll notification to the page, so the 30
             // has to be read from the control itself.
             SendDlgItemMessageW(p, LUMOX_SIZE_SLIDER, TBM_SETPOS, TRUE, 30);
         },
         [](package::SettingsRecord& s) {
             s.windowSize = 4;
             // In percentage mode the slider's value lands in `height`, while `width` keeps its
             // 640.
             s.height = 30;
         }},
        {"width beyond 16 bits", 1, [](HWND p) { SetControlText(p, LUMOX_SIZE_WIDTH, "70000"); },
         [](package::SettingsRecord& s) { s.width = 0xFFFF; }},
        {"hot key", 2, [](HWND p) { SendDlgItemMessageW(p, LUMOX_HOT_KEY, HKM_SETHOTKEY, 0x0251, 0); },
         [](package::SettingsRecord& s) {
             // The message's 0x0251 holds the key in its low byte (0x51) and HOTKEYF_CONTROL
             // (0x02) in its high byte. The sample has the same key, so only the modifiers change,
             // from 0x4 to 0x2.
             s.hotKeyCode = 0x1051;  // Q, the high byte kept
             s.hotKeyModifiers = 0x2;
         }},
        {"left button radio", 2, [](HWND p) { PressButton(p, LUMOX_LEFT_DRAG); },
         [](package::SettingsRecord& s) { s.leftButton = 1; }},
        {"always on top", 3, [](HWND p) { PressButton(p, LUMOX_ALWAYS_ON_TOP); },
         [](package::SettingsRecord& s) { s.behaviour |= 0x100; }},
        {"mute", 4, [](HWND p) { PressButton(p, LUMOX_MUTE); }, [](package::SettingsRecord& s) { s.miscFlags |= 0x100; }},
    };
    for (const Case& c : cases) {
        const package::SettingsRecord before = sample();
        // A new dialog for each case keeps one case's edit out of the next.
        COptDialog dialog(GetModuleHandleW(nullptr), "");
        EXPECT_EQ(runSheet(dialog, before, c.page, c.edit), IDOK) << c.what;
        package::SettingsRecord expected = before;
        c.expect(expected);
        EXPECT_EQ(dialog.edited(), expected) << c.what;
        // These repeat parts of the whole-record comparison so that a failure names the field that
        // differs.
        EXPECT_EQ(dialog.edited().caption, expected.caption) << c.what;
        EXPECT_EQ(dialog.edited().borderStyle, expected.borderStyle) << c.what;
        EXPECT_EQ(dialog.edited().height, expected.height) << c.what;
        EXPECT_EQ(dialog.edited().hotKeyModifiers, expected.hotKeyModifiers) << c.what;
    }
}

TEST(OptionsSheet, CaptionHeldToItsField) {
    const package::SettingsRecord before = sample();
    COptDialog dialog(GetModuleHandleW(nullptr), "");
    // 300 characters go in and 259 come out: the excess is cut and the edit is not refused as a
    // whole.
    EXPECT_EQ(runSheet(dialog, before, 0, [](HWND p) { SetControlText(p, LUMOX_CAPTION, std::string(300, 'c')); }), IDOK);
    EXPECT_EQ(dialog.edited().caption, std::string(259, 'c'));
}

TEST(OptionsSheet, CancelChangesNothing) {
    const package::SettingsRecord before = sample();
    COptDialog dialog(GetModuleHandleW(nullptr), "");
    // The same press followed by OK does change `behaviour` in the cases above, so an unchanged
    // record here is the work of Cancel.
    EXPECT_EQ(runSheet(dialog, before, 3, [](HWND p) { PressButton(p, LUMOX_ALWAYS_ON_TOP); }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(dialog.edited(), before);
}

} // namespace
} // namespace lumox::options
