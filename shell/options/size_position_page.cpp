/*
 * Edits the window's size and position settings and previews their effect. show() fills the
 * controls from the working copy, and store() reads them back, both when the page is left and
 * after a command from a control in the handled range. The preview reads the copy, not the
 * controls, so a change has to be stored before the redraw is asked for. The preview passes the
 * copy's values to computePlacement and scales the resulting rectangle down to the control.
 */
#include "shell/options/options_pages.h"

#include "shell/mainframe/layout/window_placement.h"
#include "shell/options/options_resources.h"
#include "shell/options/page_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace lumox::options {
namespace {

constexpr unsigned kMaxPixels = 0xFFFF;  // 16-bit fields
constexpr unsigned kMaxPercent = 100;

// The second number of each pair is the value kept in the settings; show() and store() test for 4,
// the percentage size, by number.
const RadioChoices kSizes{{LUMOX_SIZE_MOVIE, 0}, {LUMOX_SIZE_FULL_SCREEN, 1}, {LUMOX_SIZE_MAXIMIZED, 2},
                          {LUMOX_SIZE_CUSTOM, 3}, {LUMOX_SIZE_PERCENT, 4}};
const RadioChoices kPositions{{1410, 0}, {1411, 1}, {1412, 2}, {1413, 3}, {1414, 4},
                              {1415, 5}, {1416, 6}, {1417, 7}, {1418, 8}, {LUMOX_POSITION_CUSTOM, 9}};

} // namespace

SizeAndPositionPage::SizeAndPositionPage(HINSTANCE resources, package::SettingsRecord& copy)
    : SettingsPage(resources, LUMOX_PAGE_SIZE_POSITION, copy) {
    // A horizontal trackbar reports its movement to the page as WM_HSCROLL, not as a command, so
    // the percentage label is refreshed from here.
    on(WM_HSCROLL, [this](WPARAM, LPARAM) {
        showPercent();
        return LRESULT(0);
    });
    on(WM_DRAWITEM, [this](WPARAM id, LPARAM lParam) {
        if (id == LUMOX_PREVIEW) drawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return LRESULT(TRUE);
    });
    // The preview follows the choices.
    for (UINT id = LUMOX_SIZE_MOVIE; id <= LUMOX_POSITION_Y; ++id)
        onCommand(id, [this] {
            // Not while show() fills the controls: their notifications come before all are set.
            if (!shown_) return;
            // drawPreview() works from the copy, so the controls go there first. The copy thus
            // changes before the page is left, and COptDialog::doModal restores it if the sheet is
            // cancelled.
            store();
            InvalidateRect(item(LUMOX_PREVIEW), nullptr, TRUE);
        });
}

void SizeAndPositionPage::show() {
    HWND page = handle();
    showRadio(page, kSizes, copy_.windowSize);
    showNumber(page, LUMOX_SIZE_WIDTH, copy_.width);
    showNumber(page, LUMOX_SIZE_HEIGHT, copy_.height);
    SendDlgItemMessageA(page, LUMOX_SIZE_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxPercent));
    SendDlgItemMessageA(page, LUMOX_SIZE_SLIDER, TBM_SETTICFREQ, 10, 0);
    // In percentage mode the height field holds the percentage, so a height of 250 is shown as
    // 100. In the other modes it is a pixel count that means nothing to the slider, which then
    // starts at 50.
    SendDlgItemMessageA(page, LUMOX_SIZE_SLIDER, TBM_SETPOS, TRUE,
                        copy_.windowSize == 4 ? (copy_.height > kMaxPercent ? kMaxPercent : copy_.height) : 50);
    // Needed here because setting the position by message sends no WM_HSCROLL.
    showPercent();
    showRadio(page, kPositions, copy_.position);
    showNumber(page, LUMOX_POSITION_X, copy_.x);
    showNumber(page, LUMOX_POSITION_Y, copy_.y);
    CheckDlgButton(page, LUMOX_KEEP_RATIO, copy_.keepRatio ? BST_CHECKED : BST_UNCHECKED);
    char resolution[48];
    std::snprintf(resolution, sizeof resolution, "%d x %d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetDlgItemTextA(page, LUMOX_PREVIEW_TEXT, resolution);
    shown_ = true;
}

void SizeAndPositionPage::store() {
    HWND page = handle();
    // Read first, since the size mode decides whether the slider or the number boxes supply the
    // height.
    copy_.windowSize = readRadio(page, kSizes, copy_.windowSize);
    if (copy_.windowSize == 4) {
        // Both dimensions are the slider's percentage of the desktop.
        const auto percent = static_cast<std::uint16_t>(SendDlgItemMessageA(page, LUMOX_SIZE_SLIDER, TBM_GETPOS, 0, 0));
        // The percentage takes the place of the height in pixels; the width field keeps its old
        // value in this mode.
        copy_.height = percent > kMaxPercent ? kMaxPercent : percent;
    } else {
        copy_.width = static_cast<std::uint16_t>(readNumber(page, LUMOX_SIZE_WIDTH, 0, kMaxPixels, copy_.width));
        copy_.height = static_cast<std::uint16_t>(readNumber(page, LUMOX_SIZE_HEIGHT, 0, kMaxPixels, copy_.height));
    }
    // A percentage position (10) checks no button and stays as it was.
    copy_.position = readRadio(page, kPositions, copy_.position);
    copy_.x = static_cast<std::uint16_t>(readNumber(page, LUMOX_POSITION_X, 0, kMaxPixels, copy_.x));
    copy_.y = static_cast<std::uint16_t>(readNumber(page, LUMOX_POSITION_Y, 0, kMaxPixels, copy_.y));
    copy_.keepRatio = IsDlgButtonChecked(page, LUMOX_KEEP_RATIO) == BST_CHECKED ? 1 : 0;
}

void SizeAndPositionPage::showPercent() {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(SendDlgItemMessageA(handle(), LUMOX_SIZE_SLIDER, TBM_GETPOS, 0, 0)));
    SetDlgItemTextA(handle(), LUMOX_SIZE_PERCENT_TEXT, text);
}

// The screen scaled into the control, and the window where the choices would put it.
void SizeAndPositionPage::drawPreview(const DRAWITEMSTRUCT& item) {
    using namespace mainframe;
    const RECT& area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_3DFACE));
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    // Keeps the divisions below from meeting a zero size.
    if (screenW <= 0 || screenH <= 0 || areaW <= 0 || areaH <= 0) return;
    // The smaller ratio fits the whole screen without distortion: 1600 x 1200 in an area of 200 x
    // 120 gives min(0.125, 0.1) = 0.1, so 160 x 120.
    const double scale = std::min(static_cast<double>(areaW) / screenW, static_cast<double>(areaH) / screenH);
    const auto scaled = [&](int v) { return static_cast<int>(v * scale); };
    const RECT screen{area.left, area.top, area.left + scaled(screenW), area.top + scaled(screenH)};
    FillRect(item.hDC, &screen, GetSysColorBrush(COLOR_BACKGROUND));
    FrameRect(item.hDC, &screen, GetSysColorBrush(COLOR_WINDOWFRAME));
    PlacementState state;
    state.screen = {screenW, screenH};
    // The page's parent is the sheet, and the sheet's owner is the window given to doModal.
    // Without an owner the 640 x 480 rectangles below serve instead.
    HWND frame = GetWindow(GetParent(handle()), GW_OWNER);
    RECT window{0, 0, 640, 480}, client{0, 0, 640, 480};
    if (frame) {
        GetWindowRect(frame, &window);
        GetClientRect(frame, &client);
    }
    state.window = {window.left, window.top, window.right - window.left, window.bottom - window.top};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    state.client = {client.right, client.bottom};
    const Placement placement =
        computePlacement({copy_.windowSize, copy_.width, copy_.height, copy_.position, copy_.x, copy_.y}, state);
    // When the choices do not move the window, the preview shows it where it stands now.
    const Box r = placement.move ? placement.rect : state.window;
    RECT shown{screen.left + scaled(r.x), screen.top + scaled(r.y), screen.left + scaled(r.x + r.width),
               screen.top + scaled(r.y + r.height)};
    // Cuts off what would lie beyond the screen's edges; a window wholly outside leaves an empty
    // rectangle.
    IntersectRect(&shown, &shown, &screen);
    FillRect(item.hDC, &shown, GetSysColorBrush(COLOR_ACTIVECAPTION));
    FrameRect(item.hDC, &shown, GetSysColorBrush(COLOR_WINDOWFRAME));
}

} // namespace lumox::options
