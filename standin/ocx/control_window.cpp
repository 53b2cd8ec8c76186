/*
 * Registers the window class on first use and creates windows that pass their messages to a
 * WindowOwner. The owner's pointer travels as the creation parameter, is kept in the window's user
 * data from WM_NCCREATE and is cleared at WM_NCDESTROY, so the owner must outlive its window.
 * Windows must be gone before the class can be unregistered.
 */
#include "standin/ocx/control_window.h"

#include "standin/ocx/module.h"

namespace lumox::standin {

namespace {

constexpr wchar_t kClassName[] = L"LumoxStandinWindow";
volatile ATOM g_class = 0; // set once registered; cleared when the DLL is freed

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<WindowOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer was read above, so the owner still gets this last message; anything later goes
    // to the default procedure.
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!owner)
        return DefWindowProcW(window, message, wParam, lParam);
    // An exception must not unwind through the system's frames that called this procedure.
    try {
        return owner->onMessage(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Controls on other user-interface threads may register at the same moment: the second one finds
// the class there, which is as good.
bool RegisterOnce() {
    if (g_class)
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = ModuleHandle();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    const ATOM atom = RegisterClassExW(&wc);
    if (atom)
        g_class = atom;
    // When the class was already there g_class stays 0, so the next call simply tries again and
    // ends here with the same answer.
    return atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

HWND CreateOwnedWindow(WindowOwner* owner, HWND parent, DWORD style, const RECT& rect) {
    if (!RegisterOnce())
        return nullptr;
    // Edges become sizes: {10, 20, 110, 70} gives a window of 100 by 50.
    return CreateWindowExW(0, kClassName, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, ModuleHandle(), owner);
}

void UnregisterWindowClasses() {
    // This fails while a window of the class exists; g_class then stays set, as the class is still
    // registered.
    if (UnregisterClassW(kClassName, ModuleHandle()))
        g_class = 0;
}

} // namespace lumox::standin
