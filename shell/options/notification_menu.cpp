#include "shell/options/notification_menu.h"

#include "shell/mainframe/flash_host.h"
#include "shell/options/custom_menu_items.h"

#include <string>
#include <vector>

namespace lumox::options {
namespace {

std::string windowCaption(HWND window) {
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1);
    GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void carryOut(UINT command, const NotificationTarget& target) {
    if (command == 0) return;
    if (command == kCommandClose)
        SendMessageW(target.frame, WM_CLOSE, 0, 0);
    else if (mainframe::FlashHost::isPlayerCommand(command))
        SendMessageW(target.control, WM_COMMAND, command, 0);
    else if (command == kCommandShowHide)
        toggleFrame(target.frame);
    else
        SendMessageW(target.frame, WM_SYSCOMMAND, command, 0);
}

void showNotificationMenu(const NotificationTarget& target) {
    HMENU menu = buildNotificationMenu(frameStateOf(target.frame), windowCaption(target.frame), target.contextMenu,
                                       target.resources);
    if (menu == nullptr) return;
    if (target.control) SendMessageW(target.control, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(target.frame);
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, target.frame, nullptr));
    // The menu then closes properly when the user clicks elsewhere.
    PostMessageW(target.frame, WM_NULL, 0, 0);
    DestroyMenu(menu);
    // A close may have ended the frame while the menu was tracked.
    if (IsWindow(target.frame)) carryOut(command, target);
}

} // namespace

void toggleFrame(HWND frame) {
    switch (frameStateOf(frame)) {
    case FrameState::Hidden:
        ShowWindow(frame, SW_SHOW);
        ShowWindow(frame, SW_RESTORE);
        break;
    case FrameState::Shown:
        ShowWindow(frame, SW_MINIMIZE);
        ShowWindow(frame, SW_HIDE);
        break;
    case FrameState::Minimized:
        ShowWindow(frame, SW_RESTORE);
        break;
    }
}

void handleNotificationMouse(UINT mouseMessage, const NotificationTarget& target) {
    if (!IsWindow(target.frame)) return;
    if (mouseMessage == WM_LBUTTONDBLCLK)
        toggleFrame(target.frame);
    else if (mouseMessage == WM_RBUTTONUP)
        showNotificationMenu(target);
}

} // namespace lumox::options
