/*
 * Keeps a view and an optional status bar fitted to a frame's client area and offers key messages
 * to accelerators and a control. Resizing, showing or hiding the bar and setting a view all end in
 * recalcLayout, which looks the view up by its handle each time.
 */
#include "framework/window/frame_window.h"

#include <commctrl.h>

namespace lumox::framework {

FrameWindow::FrameWindow() {
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        recalcLayout();
        return LRESULT(0);
    });
    on(WM_NCDESTROY, [this](WPARAM, LPARAM) {
        statusBar_ = nullptr;
        view_ = nullptr;
        activeControl_ = nullptr;
        if (quitsOnDestroy_) PostQuitMessage(0);
        return Default();
    });
}

bool FrameWindow::createFrame(const wchar_t* className, const wchar_t* title, DWORD style,
                              DWORD exStyle, const RECT& rect, HWND owner) {
    // This registers the status bar's window class, without which creating the bar below could
    // fail.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    if (!create(className, title, style, exStyle, rect, owner)) return false;
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                 handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStatusBarId)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (!statusBar_ || !onCreated()) {
        destroy();
        return false;
    }
    recalcLayout();
    return true;
}

void FrameWindow::showStatusBar(bool show) {
    if (!statusBar_) return;
    ShowWindow(statusBar_, show ? SW_SHOWNA : SW_HIDE);
    recalcLayout();
}

bool FrameWindow::statusBarShown() const {
    // The bar's own style bit is read because IsWindowVisible would also be false while the frame
    // itself is hidden, and the layout would then leave no room for the bar.
    return statusBar_ && (GetWindowLongW(statusBar_, GWL_STYLE) & WS_VISIBLE);
}

void FrameWindow::setView(Window* view) {
    view_ = view ? view->handle() : nullptr;
    recalcLayout();
}

void FrameWindow::recalcLayout() {
    if (!handle()) return;
    RECT client;
    GetClientRect(handle(), &client);
    if (statusBarShown()) {
        SendMessageW(statusBar_, WM_SIZE, 0, 0); // the bar places itself at the bottom
        RECT bar;
        GetWindowRect(statusBar_, &bar);
        client.bottom -= bar.bottom - bar.top;
        // In a client area 10 pixels high, a 20 pixel bar would put the view's bottom at -10; it
        // gets height 0 instead.
        if (client.bottom < client.top) client.bottom = client.top;
    }
    if (Window* view = fromHandle(view_)) view->moveTo(client);
}

bool FrameWindow::loadAccelerators(HINSTANCE instance, UINT resourceId) {
    accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(resourceId));
    return accelerators_ != nullptr;
}

bool FrameWindow::PreTranslateMessage(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    if (accelerators_ && TranslateAcceleratorW(handle(), accelerators_, &message)) return true;
    Window* control = fromHandle(activeControl_);
    return control && control->translateAccelerator(message);
}

} // namespace lumox::framework
