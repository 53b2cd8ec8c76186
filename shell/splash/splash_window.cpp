#include "shell/splash/splash_window.h"

namespace lumox::splash {
namespace {

constexpr wchar_t kClassName[] = L"LumoxSplashWindow";
constexpr UINT kMessageEnd = WM_APP + 0x5A;

} // namespace

SplashWindow::SplashWindow() {
    on(WM_TIMER, [this](WPARAM id, LPARAM) {
        if (id != kTimeoutTimer) return Default();
        KillTimer(handle(), kTimeoutTimer);
        ++inEvent_;
        if (onTimeout) onTimeout();
        --inEvent_;
        endNow();
        return LRESULT(0);
    });
    on(WM_CLOSE, [this](WPARAM, LPARAM) {
        end();
        return LRESULT(0);
    });
    on(kMessageEnd, [this](WPARAM, LPARAM) {
        endNow();
        return LRESULT(0);
    });
}

SplashWindow::~SplashWindow() {
    control_.destroyControl();
    destroy();
}

bool SplashWindow::open(HWND owner, int width, int height, bool framed, const std::wstring& controlFile) {
    framework::Window::ClassSpec spec;
    spec.name = kClassName;
    if (!framework::Window::registerClass(spec)) return false;
    owner_ = owner;
    const DWORD style = WS_POPUP | (framed ? WS_DLGFRAME : 0);
    const RECT rect{-1 - width, -1 - height, -1, -1};
    if (!create(kClassName, L"", style, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, rect, owner)) return false;
    RECT client{};
    GetClientRect(handle(), &client);
    control_.onFSCommand = [this](const std::wstring& command, const std::wstring& argument) {
        ++inEvent_;
        if (onFSCommand) onFSCommand(command, argument);
        --inEvent_;
        if (inEvent_ == 0 && endPending_) PostMessageW(handle(), kMessageEnd, 0, 0);
    };
    if (FAILED(control_.create(handle(), client, controlFile, kControlId))) {
        destroy();
        return false;
    }
    ShowWindow(handle(), SW_SHOWNOACTIVATE);
    return true;
}

bool SplashWindow::loadMovie(const std::string& path) {
    if (!control_.exists()) return false;
    return SUCCEEDED(control_.put_Movie(std::wstring(path.begin(), path.end())));
}

void SplashWindow::setTimeout(std::int64_t milliseconds) {
    timeout_ = milliseconds;
    if (handle() == nullptr) return;
    if (milliseconds > 0) SetTimer(handle(), kTimeoutTimer, static_cast<UINT>(milliseconds), nullptr);
    else KillTimer(handle(), kTimeoutTimer);
}

void SplashWindow::end() {
    if (inEvent_ > 0) {
        endPending_ = true;  // the control's event is still on the stack
        return;
    }
    PostMessageW(handle(), kMessageEnd, 0, 0);
}

void SplashWindow::endNow() {
    if (handle() == nullptr || inEvent_ > 0) return;
    KillTimer(handle(), kTimeoutTimer);
    control_.destroyControl();
    destroy();
    if (owner_ != nullptr && IsWindow(owner_)) UpdateWindow(owner_);
}

} // namespace lumox::splash
