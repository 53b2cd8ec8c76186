// The main frame's one notification icon: a process-wide record (shown, icon, texts, balloon
// settings, useDefaultHandler) and the Shell_NotifyIcon calls on it. Start-up, the Behaviour
// object, the options dialog and the SysTray object all go through these operations. The mouse
// handlers are script values kept in globals of the context that set them, so a context's end
// drops them and a new context starts with none.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace lumox {
struct Engine;
}

namespace lumox::mainframe {
class CMainFrame;
}

namespace lumox::objects {

inline constexpr UINT kTrayIconId = 0x80;
inline constexpr UINT kTrayMessage = WM_APP + 0x7D3;  // 0x87D3

struct TrayIconRecord {
    bool shown = false;
    HICON icon = nullptr;  // owned: replacing it destroys the previous one
    int balloonIcon = 0;   // 0 none, 1 info, 2 warning, 3 error (NIIF_*)
    bool useDefaultHandler = true;
    std::string tip, balloonTip, balloonTitle;  // system code page
    long long balloonTimeout = 3000;
    HWND owner = nullptr;  // the window the shown icon was added for
};

TrayIconRecord& TrayIcon();

// NIM_ADD for the main frame when the icon is not shown and an icon is set; shown := the result.
bool AddTrayIcon();
// NIM_DELETE when shown; gives whether the icon is still shown.
bool RemoveTrayIcon();
// NIM_MODIFY with the icon and tip when shown.
bool UpdateTrayIcon();
// NIM_MODIFY with the balloon when shown.
bool ShowTrayBalloon();
// Takes ownership of `icon` (null allowed), destroys the previous one, updates a shown icon.
void ReplaceTrayIcon(HICON icon);
// The player's own icon: icon resource `resourceId` of the executable at 16 x 16, the frame's
// caption as tip, added (or updated when already shown). False without a frame or icon.
bool ShowApplicationTrayIcon(UINT resourceId);

// The built-in handling of the icon's mouse messages (useDefaultHandler true); empty: nothing.
using TrayDefaultHandler = std::function<void(HWND frame, UINT mouseMessage)>;
void SetTrayDefaultHandler(TrayDefaultHandler handler);

// The script handlers by mouse message: the global that holds each, or none.
std::string_view TrayHandlerGlobal(UINT mouseMessage);
inline constexpr std::string_view kTrayHandlerGlobals[5] = {
    "$_KAVREL_TRAY_ON_MOUSE_MOVE_", "$_KAVREL_TRAY_ON_L_CLICKED_", "$_KAVREL_TRAY_ON_R_CLICKED_",
    "$_KAVREL_TRAY_ON_L_DBL_CLICKED_", "$_KAVREL_TRAY_ON_R_DBL_CLICKED_"};

// The frame's handler of kTrayMessage.
void InstallTrayNotifications(mainframe::CMainFrame& frame);
// What that handler does: the built-in handling or the script handler of the mouse message, in
// the frame's current script context (none: nothing is called).
void OnTrayNotification(mainframe::CMainFrame& frame, WPARAM iconId, LPARAM mouseMessage);

} // namespace lumox::objects
