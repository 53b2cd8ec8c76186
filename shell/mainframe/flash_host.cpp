#include "shell/mainframe/flash_host.h"

#include "shell/mainframe/exit_key_test.h"
#include "shell/mainframe/transparent_renderer.h"

#include <windowsx.h>

namespace lumox::mainframe {

// Both references must outlive this object. Holding the frame handle by reference means a handle
// assigned after construction is seen here too.
FlashHost::FlashHost(const package::SettingsRecord& settings, HWND& frame) : settings_(settings), frame_(frame) {}

// Defined here because the header only forward-declares TransparentRenderer, and unique_ptr needs
// the complete type to delete it.
FlashHost::~FlashHost() = default;

// The gaps matter: 20038 and 20045 are not player commands, so showSystemMenu sends them to the
// frame instead.
bool FlashHost::isPlayerCommand(UINT id) {
    return id == 20025 || id == 20030 || (id >= 20034 && id <= 20037) || (id >= 20039 && id <= 20044) || id == 20046;
}

void FlashHost::attachHandlers() {
    on(WM_LBUTTONDOWN, [this](WPARAM w, LPARAM l) { return onLeftButtonDown(w, l); });
    on(WM_MOUSEMOVE, [this](WPARAM w, LPARAM) { return onMouseMove(w); });
    on(WM_LBUTTONUP, [this](WPARAM, LPARAM) { return onLeftButtonUp(); });
    on(WM_LBUTTONDBLCLK, [this](WPARAM, LPARAM) { return settings_.leftButton == 0 ? Default() : 0; });
    on(WM_RBUTTONDOWN, [this](WPARAM w, LPARAM l) { return onRightButtonDown(w, l); });
    on(WM_RBUTTONUP, [this](WPARAM, LPARAM) { return settings_.rightButton == 0 ? Default() : 0; });
    on(WM_RBUTTONDBLCLK, [this](WPARAM, LPARAM) { return settings_.rightButton == 2 ? 0 : Default(); });
    for (UINT key : {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, WM_KEYUP, WM_SYSKEYUP})
        on(key, [this, key](WPARAM w, LPARAM) { return onKey(key, w); });
    on(WM_SETCURSOR, [this](WPARAM, LPARAM) {
        HCURSOR cursor = customCursor ? customCursor() : nullptr;
        if (!cursor) return Default();
        SetCursor(cursor);
        return LRESULT(TRUE);
    });
    on(kMessageTransparentMode, [this](WPARAM w, LPARAM) { return onTransparentMode(w != 0); });
    on(WM_PAINT, [this](WPARAM, LPARAM) { return onPaint(); });
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        if (renderer) renderer->resize();
        return Default();
    });
}

LRESULT FlashHost::onLeftButtonDown(WPARAM, LPARAM lParam) {
    switch (settings_.leftButton) {
    case 2:
        return 0;
    case 1:
        if (!dragRegion || PtInRegion(dragRegion.get(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
            previousCapture = GetCapture();
            GetCursorPos(&dragStartCursor);
            GetWindowRect(frame_, &dragStartWindow);
            dragArmed = true;
        } else {
            dragPending = true;
        }
        return Default();
    default:
        dragPending = true;
        return Default();
    }
}

LRESULT FlashHost::onMouseMove(WPARAM wParam) {
    constexpr WPARAM kButtonsAndModifiers = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
    if (dragPending && (wParam & kButtonsAndModifiers)) {
        dragPending = false;
        if (dragOut) dragOut();
    }
    if (settings_.leftButton != 1) return Default();
    if (dragArmed) {
        dragArmed = false;
        if (!GetCapture()) {
            dragging = true;
            SetCapture(handle());
        }
    }
    if (!dragging) return Default();
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) {
        endDrag();
        return Default();
    }
    POINT cursor;
    GetCursorPos(&cursor);
    SetWindowPos(frame_, nullptr, dragStartWindow.left + cursor.x - dragStartCursor.x,
                 dragStartWindow.top + cursor.y - dragStartCursor.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// Disarms even when no drag ran, so a plain click leaves nothing pending. The capture returns to
// its earlier holder if that window still exists; otherwise it is released only if this window
// still owns it.
void FlashHost::endDrag() {
    dragArmed = false;
    if (!dragging) return;
    dragging = false;
    if (previousCapture && IsWindow(previousCapture))
        SetCapture(previousCapture);
    else if (GetCapture() == handle())
        ReleaseCapture();
    previousCapture = nullptr;
}

LRESULT FlashHost::onLeftButtonUp() {
    dragPending = false;  // a later move with only a modifier held is no drag
    switch (settings_.leftButton) {
    case 1:
        endDrag();
        return Default();
    case 2:
        return 0;
    default:
        return Default();
    }
}

LRESULT FlashHost::onRightButtonDown(WPARAM wParam, LPARAM lParam) {
    switch (settings_.rightButton) {
    case 1:
        showSystemMenu();
        return 0;
    case 2:
        // A right click acts as a left click on the movie.
        defaultFor(WM_LBUTTONDOWN, (wParam & ~MK_RBUTTON) | MK_LBUTTON, lParam);
        defaultFor(WM_LBUTTONUP, wParam & ~MK_RBUTTON, lParam);
        return GetCapture() == handle() ? Default() : 0;
    default:
        return Default();
    }
}

void FlashHost::showSystemMenu() {
    HMENU menu = GetSystemMenu(frame_, FALSE);
    if (!menu) return;
    // The control adds its own items to the menu it is offered.
    SendMessageW(handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    // Tracked with TPM_NONOTIFY, so the frame sees no WM_INITMENUPOPUP for it.
    if (beforeContextMenu) beforeContextMenu(menu);
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(frame_);
    const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                          cursor.x, cursor.y, 0, frame_, nullptr));
    if (command == 0) return;
    if (isPlayerCommand(command))
        SendMessageW(handle(), WM_COMMAND, command, 0);
    else
        SendMessageW(frame_, WM_SYSCOMMAND, command, 0);
}

LRESULT FlashHost::onKey(UINT message, WPARAM wParam) {
    // The coordinates (-1, -1) mark a context menu asked for by keyboard.
    if (message == WM_KEYDOWN && wParam == VK_APPS)
        SendMessageW(handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle()), MAKELPARAM(-1, -1));
    // Tested before the 0x10 check below, so exit keys work even when the settings keep keys from
    // the movie.
    if (message == WM_KEYUP || message == WM_SYSKEYUP) testExitKey(settings_, static_cast<unsigned>(wParam));
    if (settings_.keyPress & 0x10) return 0;
    return Default();
}

LRESULT FlashHost::onTransparentMode(bool enter) {
    // A repeated request is ignored; a second "enter" would otherwise overwrite the rectangle to
    // be restored.
    if (enter == transparentMode) return 0;
    transparentMode = enter;
    if (enter) {
        GetWindowRect(frame_, &transparentStartWindow);
    } else {
        if (renderer) renderer->leave(transparentStartWindow);
        renderer.reset();
    }
    InvalidateRect(handle(), nullptr, FALSE);
    return 0;
}

LRESULT FlashHost::onPaint() {
    if (!transparentMode) return Default();
    if (!renderer) renderer = std::make_unique<TransparentRenderer>(*this, frame_);
    // Copied at each paint, so a change of the flag reaches an existing renderer.
    renderer->forceRegion = forceRegionTransparency;
    if (renderer->layered()) {
        renderer->paintLayered();
        return 0;
    }
    RECT invalid;
    // Read before rendering, which validates the window and would leave no update rectangle to
    // find.
    if (!GetUpdateRect(handle(), &invalid, FALSE)) return Default();
    renderer->render(invalid);
    // Rendering validated the window; the control now paints what the region lets through.
    InvalidateRect(handle(), &invalid, FALSE);
    return Default();
}

} // namespace lumox::mainframe
