#include "shell/options/flat_menus.h"

#include <windows.h>

namespace lumox::options {
namespace {

constexpr wchar_t kStyleProperty[] = L"XPWndProp_MenuXP";
constexpr wchar_t kOldProcedureProperty[] = L"XPWndProp_OldProc";
constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU

struct FlatStyle {
    int borderColour;  // a system colour index
    int fillColour;
};
const FlatStyle kFlatStyle{COLOR_BTNSHADOW, COLOR_MENU};

HHOOK hook = nullptr;

// The system's system menus start with Restore.
bool isSystemMenu(HWND window) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, kGetMenu, 0, 0));
    return menu != nullptr && GetMenuItemID(menu, 0) == SC_RESTORE;
}

// The outer line in the border colour, the 3-D edge's inner line in the menu's colour.
void drawFlatBorder(HWND window, HDC given) {
    if (isSystemMenu(window)) return;
    const auto* style = static_cast<const FlatStyle*>(GetPropW(window, kStyleProperty));
    if (style == nullptr) return;
    HDC dc = given ? given : GetWindowDC(window);
    if (dc == nullptr) return;
    RECT rect;
    GetWindowRect(window, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    FrameRect(dc, &rect, GetSysColorBrush(style->borderColour));
    InflateRect(&rect, -1, -1);
    FrameRect(dc, &rect, GetSysColorBrush(style->fillColour));
    if (!given) ReleaseDC(window, dc);
}

LRESULT CALLBACK flatMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedureProperty));
    if (old == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_NCPAINT: {
        const LRESULT result = CallWindowProcW(old, window, message, wParam, lParam);
        drawFlatBorder(window, nullptr);
        return result;
    }
    case WM_PRINT: {
        const LRESULT result = CallWindowProcW(old, window, message, wParam, lParam);
        if (lParam & PRF_NONCLIENT) drawFlatBorder(window, reinterpret_cast<HDC>(wParam));
        return result;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(window, kOldProcedureProperty);
        RemovePropW(window, kStyleProperty);
        return CallWindowProcW(old, window, message, wParam, lParam);
    default:
        return CallWindowProcW(old, window, message, wParam, lParam);
    }
}

void subclassMenuWindow(HWND window) {
    if (GetPropW(window, kOldProcedureProperty) != nullptr) return;
    const LONG_PTR old = GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (old == 0) return;
    SetPropW(window, kOldProcedureProperty, reinterpret_cast<HANDLE>(old));
    SetPropW(window, kStyleProperty, const_cast<FlatStyle*>(&kFlatStyle));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(flatMenuProcedure));
}

LRESULT CALLBACK trainingHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = L"";
        if (GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32768") == 0) subclassMenuWindow(window);
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

bool installFlatMenuHook() {
    if (hook == nullptr) hook = SetWindowsHookExW(WH_CBT, trainingHook, nullptr, GetCurrentThreadId());
    return hook != nullptr;
}

void removeFlatMenuHook() {
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
}

} // namespace lumox::options
