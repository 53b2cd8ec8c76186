#include "shell/options/options_pages.h"

#include "shell/options/options_resources.h"
#include "shell/options/page_controls.h"

#include <commdlg.h>

#include <cstdio>

namespace lumox::options {
namespace {

constexpr std::size_t kTextField = 259;

} // namespace

MiscellaneousPage::MiscellaneousPage(HINSTANCE resources, package::SettingsRecord& copy)
    : SettingsPage(resources, LUMOX_PAGE_MISCELLANEOUS, copy) {
    onCommand(LUMOX_HELP_BROWSE, [this] { chooseHelpFile(); });
    onCommand(LUMOX_BACKGROUND_SWATCH, [this] { chooseColour(); });
    on(WM_DRAWITEM, [this](WPARAM id, LPARAM lParam) {
        if (id == LUMOX_BACKGROUND_SWATCH) drawSwatch(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return LRESULT(TRUE);
    });
}

void MiscellaneousPage::show() {
    HWND page = handle();
    showFlag(page, LUMOX_USE_HELP_FILE, copy_.miscFlags, 0x1000);
    showText(page, LUMOX_HELP_FILE, copy_.helpFile, kTextField);
    showFlag(page, LUMOX_MUTE, copy_.miscFlags, 0x100);
    showFlag(page, LUMOX_ABOUT_AS_SPLASH, copy_.miscFlags, 0x10);
    showFlag(page, LUMOX_CUSTOM_BACKGROUND, copy_.miscFlags, 0x1);
    colour_ = copy_.backgroundColour;
}

void MiscellaneousPage::store() {
    HWND page = handle();
    copy_.miscFlags = readFlag(page, LUMOX_USE_HELP_FILE, copy_.miscFlags, 0x1000);
    copy_.helpFile = readText(page, LUMOX_HELP_FILE, kTextField);
    copy_.miscFlags = readFlag(page, LUMOX_MUTE, copy_.miscFlags, 0x100);
    copy_.miscFlags = readFlag(page, LUMOX_ABOUT_AS_SPLASH, copy_.miscFlags, 0x10);
    copy_.miscFlags = readFlag(page, LUMOX_CUSTOM_BACKGROUND, copy_.miscFlags, 0x1);
    copy_.backgroundColour = colour_;
}

void MiscellaneousPage::chooseHelpFile() {
    char file[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.lpstrFilter = "Help files (*.chm;*.hlp)\0*.chm;*.hlp\0HTML Help (*.chm)\0*.chm\0WinHelp (*.hlp)\0*.hlp\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameA(&dialog)) return;
    showText(handle(), LUMOX_HELP_FILE, file, kTextField);
    CheckDlgButton(handle(), LUMOX_USE_HELP_FILE, BST_CHECKED);
}

// The setting keeps the colour as a Windows colour (0x00BBGGRR).
void MiscellaneousPage::chooseColour() {
    static COLORREF custom[16];
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.rgbResult = colour_ & 0xFFFFFF;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&dialog)) return;
    colour_ = dialog.rgbResult;
    InvalidateRect(item(LUMOX_BACKGROUND_SWATCH), nullptr, TRUE);
    CheckDlgButton(handle(), LUMOX_CUSTOM_BACKGROUND, BST_CHECKED);
}

void MiscellaneousPage::drawSwatch(const DRAWITEMSTRUCT& item) {
    RECT rect = item.rcItem;
    HBRUSH brush = CreateSolidBrush(colour_ & 0xFFFFFF);
    FillRect(item.hDC, &rect, brush);
    DeleteObject(brush);
    FrameRect(item.hDC, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour_ & 0xFFFFFF));
    SetBkMode(item.hDC, TRANSPARENT);
    // Dark text on light colours, light text on dark ones.
    const unsigned luminance = (colour_ & 0xFF) * 3 + ((colour_ >> 8) & 0xFF) * 6 + ((colour_ >> 16) & 0xFF);
    SetTextColor(item.hDC, luminance > 1280 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    DrawTextA(item.hDC, text, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace lumox::options
