// What the main-window tests read from the system: rectangles on the screen, and a backdrop of
// known colour behind a transparent frame.
#pragma once

#include "framework/handles/unique_handle.h"
#include "framework/tests/test_support.h"

#include <windows.h>

namespace lumox::mainframe::checks {

inline RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// The client area in screen coordinates.
inline RECT clientOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A red window at test::ParentWindow's place, below the topmost windows.
class RedBackdrop {
public:
    static constexpr unsigned long kColour = 0xCC0000;
    RedBackdrop() : brush_(CreateSolidBrush(RGB(0xCC, 0x00, 0x00))) {
        SetClassLongPtrW(window_.handle(), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_.get()));
        SetWindowPos(window_.handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        InvalidateRect(window_.handle(), nullptr, TRUE);
        UpdateWindow(window_.handle());
    }

private:
    test::ParentWindow window_;
    framework::UniqueBrush brush_;
};

} // namespace lumox::mainframe::checks
