/*
 * Draws and lays out a status bar in place of the common control's own painting. CurrentStatusBar
 * finds the frame's bar window, attaches the one record kept for the run and lays it out; init
 * fills the panes, relayout turns their widths into part edges for the control, and paint reads
 * the resulting rectangles back to draw text, icons and progress. Panes and icons belong to the
 * record, so they outlast a window: ReleaseStatusBar merely detaches, and a later bar gets the
 * same panes. While the record is attached to one window, a different one gets null.
 */
#include "shell/objects/status_bar.h"

#include "shell/mainframe/main_frame.h"
#include "shell/objects/shell_services.h"

#include <commctrl.h>

#include <memory>

namespace lumox::objects {
namespace {

constexpr int kMinimumHeight = 20, kIconSize = 16;

struct KeyPane {
    const char* name;
    UINT id;
    int virtualKey;  // 0: not a key state the bar follows
};
constexpr KeyPane kKeyPanes[] = {
    {"EXT", 0xE700, 0}, {"CAPS", 0xE701, VK_CAPITAL}, {"NUM", 0xE702, VK_NUMLOCK}, {"SCRL", 0xE703, VK_SCROLL},
    {"OVR", 0xE704, 0}, {"REC", 0xE705, 0}, {"KANA", 0xE706, VK_KANA},
};

// Gives 0 both for an ordinary pane and for an indicator without a toggle key, such as EXT;
// refreshKeyPanes skips both.
int KeyOf(UINT id) {
    for (const KeyPane& key : kKeyPanes)
        if (key.id == id) return key.virtualKey;
    return 0;
}

// WM_GETFONT gives null when the control uses the system font. The font is borrowed in either
// case, so callers must not delete it.
HFONT BarFont(HWND bar) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Script integers may be wider than a colour; the mask keeps the three colour bytes and clears the
// COLORREF's high byte, which GDI would read as a palette flag.
COLORREF Colour(std::int64_t value) { return static_cast<COLORREF>(value & 0xFFFFFF); }

void FillColour(HDC dc, const RECT& rect, std::int64_t colour) {
    if (HBRUSH brush = CreateSolidBrush(Colour(colour))) {
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

std::unique_ptr<CMyStatusBar>& Bar() {
    static std::unique_ptr<CMyStatusBar> bar;
    return bar;
}

} // namespace

CMyStatusBar::CMyStatusBar()
    : backgroundColor(GetSysColor(COLOR_BTNFACE)), frameColor(GetSysColor(COLOR_BTNSHADOW)),
      textColor(GetSysColor(COLOR_BTNTEXT)), progressBarColor(GetSysColor(COLOR_HOTLIGHT)),
      progressTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT)) {
    // Pane 0 must exist before init runs, since relayout writes edges[0] without a check.
    panes_.push_back(StatusPane{});
    on(WM_PAINT, [this](WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(handle(), &ps);
        paint(dc);
        EndPaint(handle(), &ps);
        return LRESULT(0);
    });
    // Claims the background as erased, because paint fills the whole client area itself; erasing
    // first would flicker.
    on(WM_ERASEBKGND, [](WPARAM, LPARAM) { return LRESULT(1); });
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        // The control handles its new size first, so the parts are computed and set on a bar that
        // already knows it.
        const LRESULT result = Default();
        relayout();
        return result;
    });
}

CMyStatusBar::~CMyStatusBar() {
    for (StatusPane& p : panes_)
        if (p.icon != nullptr) DestroyIcon(p.icon);
}

// The match is exact, case included: "CAPS" gives 0xE701, while "Caps" at index 0 gives 0xB758 + 1
// = 0xB759.
UINT CMyStatusBar::paneIdOf(const std::string& name, std::size_t index) {
    for (const KeyPane& key : kKeyPanes)
        if (name == key.name) return key.id;
    return kFirstPaneId + 1 + static_cast<UINT>(index);
}

void CMyStatusBar::init(const std::vector<std::string>& names) {
    for (StatusPane& p : panes_)
        if (p.icon != nullptr) DestroyIcon(p.icon);
    panes_.clear();
    std::vector<std::string> texts{"Ready"};
    texts.insert(texts.end(), names.begin(), names.end());
    HDC dc = GetDC(handle());
    // The texts are measured in the font paint uses, or the widths wouldn't fit what is drawn.
    HGDIOBJ previous = SelectObject(dc, BarFont(handle()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        StatusPane p;
        p.id = i == 0 ? kFirstPaneId : paneIdOf(texts[i], i - 1);
        p.text = texts[i];
        SIZE extent{};
        GetTextExtentPoint32A(dc, p.text.c_str(), static_cast<int>(p.text.size()), &extent);
        // The 8 pixels cover paint's one-pixel inset on both sides and its 6-pixel text margin.
        p.width = extent.cx + 8;
        panes_.push_back(p);
    }
    SelectObject(dc, previous);
    ReleaseDC(handle(), dc);
    SendMessageW(handle(), SB_SETMINHEIGHT, kMinimumHeight, 0);
    refreshKeyPanes();
    relayout();
}

// The index must be below paneCount(). The control is given the new icon before the old one is
// destroyed, so it never holds a dead handle through this call; passing the current icon again
// doesn't destroy it. Ownership passes even when the result is false.
bool CMyStatusBar::setIcon(std::size_t index, HICON icon) {
    StatusPane& p = panes_[index];
    const bool set = SendMessageW(handle(), SB_SETICON, index, reinterpret_cast<LPARAM>(icon)) != 0;
    if (p.icon != nullptr && p.icon != icon) DestroyIcon(p.icon);
    p.icon = icon;
    redraw();
    return set;
}

void CMyStatusBar::relayout() {
    if (handle() == nullptr) return;
    RECT client;
    GetClientRect(handle(), &client);
    // Pane 0 takes what the others and the size grip leave.
    const bool grip = (GetWindowLongW(handle(), GWL_STYLE) & SBARS_SIZEGRIP) != 0;
    // The size grip is a square as wide as the bar is high, so its width is the client height.
    int right = client.right - (grip ? client.bottom : 0);
    std::vector<int> edges(panes_.size());
    // Runs from the last pane down to pane 1. With a client of 400 by 20, a grip and widths 50 and
    // 60 for panes 1 and 2, the edges become 380 for pane 2, 320 for pane 1 and 270 for pane 0.
    for (std::size_t i = panes_.size(); i-- > 1;) {
        edges[i] = right;
        right -= panes_[i].width;
    }
    edges[0] = right > 0 ? right : 0;
    if (edges.size() > 1 && grip) edges.back() = client.right - client.bottom;
    SendMessageW(handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < panes_.size(); ++i)
        SendMessageA(handle(), SB_SETTEXTA, i | SBT_OWNERDRAW, 0);  // the texts are drawn here
    redraw();
}

void CMyStatusBar::redraw() {
    if (handle() != nullptr) InvalidateRect(handle(), nullptr, TRUE);
}

void CMyStatusBar::refreshKeyPanes() {
    bool changed = false;
    for (StatusPane& p : panes_) {
        const int key = KeyOf(p.id);
        if (key == 0) continue;
        // The low bit of GetKeyState is the toggle state, not whether the key is held down.
        const bool off = (GetKeyState(key) & 1) == 0;
        changed = changed || off != p.keyOff;
        p.keyOff = off;
    }
    if (changed) redraw();
}

void CMyStatusBar::paint(HDC dc) {
    RECT client;
    GetClientRect(handle(), &client);
    FillColour(dc, client, backgroundColor);
    HGDIOBJ previousFont = SelectObject(dc, BarFont(handle()));
    SetBkMode(dc, TRANSPARENT);
    RECT last{};
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const StatusPane& p = panes_[i];
        RECT rect{};
        SendMessageW(handle(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&rect));
        last = rect;
        InflateRect(&rect, -1, -1);
        std::int64_t ink = textColor;
        // A progress outside 0 to 100 draws no bar, which is how the initial -1 hides it.
        if (i == 0 && progress >= 0 && progress <= 100) {
            RECT bar = rect;
            // With left 1, right 202 and progress 50 the bar ends at 1 + 200 * 50 / 100 = 101; at
            // 100 it stops one pixel short of the inset rectangle's right edge.
            bar.right = static_cast<LONG>(rect.left + (rect.right - 1 - rect.left) * progress / 100);
            FillColour(dc, bar, progressBarColor);
            ink = progressTextColor;
        }
        // A disabled pane or an indicator that is off loses its icon and text but keeps its border
        // and, in pane 0, the progress bar.
        if (!p.disabled && !p.keyOff) {
            int textLeft = 6;
            if (p.icon != nullptr && rect.right - rect.left >= kIconSize) {
                DrawIconEx(dc, rect.left, rect.top, p.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
                textLeft = 18;
            }
            RECT text = rect;
            text.left += textLeft;
            SetTextColor(dc, Colour(ink));
            DrawTextA(dc, p.text.c_str(), static_cast<int>(p.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (!p.noBorder) {
            RECT frame = rect;
            // Undoes the inset, so the edge lies on the pane's outer line and the fill stays
            // inside it.
            InflateRect(&frame, 1, 1);
            DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
        }
    }
    // The grip, when the last pane leaves room for it.
    const int grip = client.bottom - client.top;
    if ((GetWindowLongW(handle(), GWL_STYLE) & SBARS_SIZEGRIP) && last.right <= client.right - grip) {
        RECT corner{client.right - grip, client.top, client.right, client.bottom};
        DrawFrameControl(dc, &corner, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    // The font isn't owned by this DC's user, so the previous one goes back before the DC is
    // released.
    SelectObject(dc, previousFont);
}

CMyStatusBar* CurrentStatusBar() {
    mainframe::CMainFrame* frame = CurrentFrame();
    HWND window = frame != nullptr ? frame->statusBar() : nullptr;
    std::unique_ptr<CMyStatusBar>& bar = Bar();
    if (window == nullptr) return nullptr;
    if (bar && bar->handle() == window) return bar.get();
    if (!bar) bar = std::make_unique<CMyStatusBar>();
    // Attaches when the record is free. If it is still attached to another window, the next check
    // gives null instead of moving it.
    if (bar->handle() == nullptr && !bar->subclass(window)) return nullptr;
    if (bar->handle() != window) return nullptr;
    // A newly attached window knows nothing of the kept panes, so its parts are set before anyone
    // uses it.
    bar->relayout();
    return bar.get();
}

// Detaches but keeps the object, and with it the panes, icons and colours. The key refresh below
// likewise leaves a detached record alone and never attaches one.
void ReleaseStatusBar() {
    if (Bar() && Bar()->handle() != nullptr) Bar()->unsubclass();
}

void RefreshStatusBarKeys() {
    if (Bar() && Bar()->handle() != nullptr) Bar()->refreshKeyPanes();
}

} // namespace lumox::objects
