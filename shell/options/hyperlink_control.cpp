#include "shell/options/hyperlink_control.h"

#include "framework/handles/unique_handle.h"
#include "shell/options/options_resources.h"

#include <shellapi.h>
#include <windowsx.h>

#include <memory>
#include <vector>

namespace lumox::options {
namespace {

constexpr UINT kSetData = WM_USER + 1;  // lParam: const HyperlinkData*

struct LinkState {
    HyperlinkData data;
    framework::UniqueFont font, underlined;
    bool hover = false, pressed = false;

    HFONT shownFont() const {
        if (hover && underlined) return underlined.get();
        return font ? font.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
};

LinkState* stateOf(HWND window) { return reinterpret_cast<LinkState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

std::string textOf(HWND window) {
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void setData(LinkState& state, const HyperlinkData& data) {
    state.data = data;
    LOGFONTA font{};
    if (data.font) {
        font = *data.font;
        state.font.reset(CreateFontIndirectA(&font));
    } else {
        state.font.reset();
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    }
    font.lfUnderline = TRUE;
    state.underlined.reset(CreateFontIndirectA(&font));
}

void paint(HWND window, const LinkState& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // The parent's background under the text.
    HWND parent = GetParent(window);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, state.pressed ? GetSysColor(COLOR_HIGHLIGHT) : state.data.colour);
    HGDIOBJ old = SelectObject(dc, state.shownFont());
    const std::string text = textOf(window);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

void setHover(HWND window, LinkState& state, bool hover) {
    if (state.hover == hover) return;
    state.hover = hover;
    if (!hover) state.pressed = false;
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK linkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new LinkState));
    LinkState* state = stateOf(window);
    if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case kSetData:
        setData(*state, *reinterpret_cast<const HyperlinkData*>(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted with the text
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->shownFont());
    case WM_MOUSEMOVE: {
        RECT client;
        GetClientRect(window, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&client, point)) {
            if (GetCapture() != window) SetCapture(window);
            setHover(window, *state, true);
        } else {
            setHover(window, *state, false);
            if (GetCapture() == window) ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) setHover(window, *state, false);
        return 0;
    case WM_LBUTTONDOWN:
        state->pressed = true;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        const bool open = state->pressed && state->hover;
        state->pressed = false;
        InvalidateRect(window, nullptr, TRUE);
        if (open && !state->data.target.empty())
            ShellExecuteA(window, "open", state->data.target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool registerHyperlinkClass(HINSTANCE resources) {
    WNDCLASSA existing{};
    if (GetClassInfoA(resources, kHyperlinkClass, &existing)) return true;
    WNDCLASSA spec{};
    spec.lpfnWndProc = linkProcedure;
    spec.hInstance = resources;
    spec.hCursor = LoadCursorA(resources, MAKEINTRESOURCEA(LUMOX_CURSOR_LINK));
    if (spec.hCursor == nullptr) spec.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)); // IDC_HAND
    spec.lpszClassName = kHyperlinkClass;
    // Global: dialog templates of any module of the process name it.
    spec.style = CS_GLOBALCLASS;
    return RegisterClassA(&spec) != 0;
}

void setHyperlinkData(HWND link, const HyperlinkData& data) {
    SendMessageA(link, kSetData, 0, reinterpret_cast<LPARAM>(&data));
}

int hyperlinkTextWidth(HWND link) {
    HDC dc = GetDC(link);
    if (dc == nullptr) return 0;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0)));
    const std::string text = textOf(link);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(link, dc);
    return size.cx;
}

} // namespace lumox::options
