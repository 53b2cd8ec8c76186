#include "shell/objects/tray_icon.h"

#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"
#include "shell/package/settings_record.h"

#include <shellapi.h>

#include <cstring>

namespace lumox::objects {
namespace {

// The version-5 layout: up to guidItem. MinGW's structure is larger (it adds hBalloonIcon), and
// the shell tells the layouts apart by this size.
constexpr DWORD kNotifyIconDataSize = 488;
static_assert(offsetof(NOTIFYICONDATAA, guidItem) == kNotifyIconDataSize);

TrayDefaultHandler& DefaultHandler() {
    static TrayDefaultHandler handler;
    return handler;
}

void CopyCut(char* target, std::size_t capacity, const std::string& text) {
    const std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

NOTIFYICONDATAA BaseData(HWND owner) {
    NOTIFYICONDATAA data{};
    data.cbSize = kNotifyIconDataSize;
    data.hWnd = owner;
    data.uID = kTrayIconId;
    return data;
}

HWND FrameWindow() {
    mainframe::CMainFrame* frame = CurrentFrame();
    return frame != nullptr ? frame->handle() : nullptr;
}

} // namespace

TrayIconRecord& TrayIcon() {
    static TrayIconRecord record;
    return record;
}

bool AddTrayIcon() {
    TrayIconRecord& r = TrayIcon();
    HWND owner = FrameWindow();
    if (r.shown || r.icon == nullptr || owner == nullptr) return false;
    NOTIFYICONDATAA data = BaseData(owner);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = r.icon;
    CopyCut(data.szTip, sizeof data.szTip, r.tip);
    r.shown = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
    if (r.shown) r.owner = owner;
    return r.shown;
}

bool RemoveTrayIcon() {
    TrayIconRecord& r = TrayIcon();
    if (!r.shown) return false;
    NOTIFYICONDATAA data = BaseData(r.owner);
    if (Shell_NotifyIconA(NIM_DELETE, &data) || !IsWindow(r.owner)) {
        // A window that is gone has no icon left either.
        r.shown = false;
        r.owner = nullptr;
    }
    return r.shown;
}

bool UpdateTrayIcon() {
    TrayIconRecord& r = TrayIcon();
    if (!r.shown) return false;
    NOTIFYICONDATAA data = BaseData(r.owner);
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = r.icon;
    CopyCut(data.szTip, sizeof data.szTip, r.tip);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool ShowTrayBalloon() {
    TrayIconRecord& r = TrayIcon();
    if (!r.shown) return false;
    NOTIFYICONDATAA data = BaseData(r.owner);
    data.uFlags = NIF_INFO;
    CopyCut(data.szInfo, sizeof data.szInfo, r.balloonTip);
    CopyCut(data.szInfoTitle, sizeof data.szInfoTitle, r.balloonTitle);
    data.uTimeout = static_cast<UINT>(r.balloonTimeout);
    data.dwInfoFlags = static_cast<DWORD>(r.balloonIcon);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void ReplaceTrayIcon(HICON icon) {
    TrayIconRecord& r = TrayIcon();
    HICON previous = r.icon;
    r.icon = icon;
    UpdateTrayIcon();
    // Only once the shell shows the new one.
    if (previous != nullptr && previous != icon) DestroyIcon(previous);
}

bool ShowApplicationTrayIcon(UINT resourceId) {
    HWND frame = FrameWindow();
    if (frame == nullptr) return false;
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, 0));
    if (icon == nullptr) return false;
    TrayIconRecord& r = TrayIcon();
    ShellServices* services = CurrentShellServices();
    if (services != nullptr && services->settings != nullptr) {
        r.tip = services->settings->caption;
    } else {
        char caption[128] = {};
        GetWindowTextA(frame, caption, sizeof caption);
        r.tip = caption;
    }
    ReplaceTrayIcon(icon);
    return r.shown || AddTrayIcon();
}

void SetTrayDefaultHandler(TrayDefaultHandler handler) { DefaultHandler() = std::move(handler); }

std::string_view TrayHandlerGlobal(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_MOUSEMOVE: return kTrayHandlerGlobals[0];
    case WM_LBUTTONUP: return kTrayHandlerGlobals[1];
    case WM_RBUTTONUP: return kTrayHandlerGlobals[2];
    case WM_LBUTTONDBLCLK: return kTrayHandlerGlobals[3];
    case WM_RBUTTONDBLCLK: return kTrayHandlerGlobals[4];
    default: return {};
    }
}

void OnTrayNotification(mainframe::CMainFrame& frame, WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != kTrayIconId) return;
    const auto message = static_cast<UINT>(mouseMessage);
    if (TrayIcon().useDefaultHandler) {
        if (DefaultHandler()) DefaultHandler()(frame.handle(), message);
        return;
    }
    const std::string_view name = TrayHandlerGlobal(message);
    ScriptContext* context = frame.bridge().context();
    if (name.empty() || context == nullptr || context->engine == nullptr || context->engine->heap.finalizing) return;
    Engine& engine = *context->engine;
    const Value handler = ShellGlobal(engine, name);
    if (handler.tag != TAG_FUNCTION) return;
    const Value self = ShellGlobal(engine, "_Tray_");
    RunPlayerEvent(engine, [&] {
        const Value cells[1] = {Value::Integer(0)};
        return CallValue(engine, &self, handler, 1, cells);
    });
}

void InstallTrayNotifications(mainframe::CMainFrame& frame) {
    frame.on(kTrayMessage, [&frame](WPARAM wParam, LPARAM lParam) {
        OnTrayNotification(frame, wParam, lParam);
        return LRESULT(0);
    });
}

} // namespace lumox::objects
