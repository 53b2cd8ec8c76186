// The notification icon's built-in handling: a left double click shows, hides or restores the
// frame; a right button release shows the notification menu and carries out the choice.
#pragma once

#include <windows.h>

#include <cstdint>

namespace lumox::options {

// Hidden: shown and restored; shown: minimized, then hidden; minimized: restored.
void toggleFrame(HWND frame);

struct NotificationTarget {
    HWND frame = nullptr;
    HWND control = nullptr;        // the Flash Player control's window
    std::uint32_t contextMenu = 0;
    HINSTANCE resources = nullptr; // menus 130 and 133
};

// `mouseMessage` is the notification's lParam (WM_LBUTTONDBLCLK, WM_RBUTTONUP, ...); other
// messages do nothing.
void handleNotificationMouse(UINT mouseMessage, const NotificationTarget& target);

} // namespace lumox::options
