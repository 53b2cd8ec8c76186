// The splash window of SplashWnd: one tool window at most, owned by the main frame and topmost,
// created off screen (a script centres or moves it through its Window object) with a movie
// control of its own. A time-out ends it: the timer stops, onTimeout runs, the control and the
// window go and the main window is updated. An end asked for from inside one of the control's
// events (onFSCommand closing the window) waits until the event has returned.
#pragma once

#include "framework/flash/shockwave_flash.h"
#include "framework/window/window.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace lumox::splash {

class SplashWindow : public framework::Window {
public:
    // Its own id: 100 is the Window object's mouse-tracking timer on this same window.
    static constexpr UINT_PTR kTimeoutTimer = 0x5A5A;
    static constexpr UINT kControlId = 0x459;

    SplashWindow();
    ~SplashWindow() override;

    // The window and its control from `controlFile` ("" by class id); false when either failed.
    bool open(HWND owner, int width, int height, bool framed, const std::wstring& controlFile);
    bool loadMovie(const std::string& path);
    // Starts (or with 0 stops) the time-out.
    void setTimeout(std::int64_t milliseconds);
    std::int64_t timeout() const { return timeout_; }

    // Slots: the control's fscommand and the time-out's handler.
    std::function<void(const std::wstring& command, const std::wstring& argument)> onFSCommand;
    std::function<void()> onTimeout;
    // False once the window has gone.
    bool live() const { return handle() != nullptr; }

    // The end: control and window destroyed, the main window updated; deferred inside an event.
    void end();

private:
    void endNow();

    framework::CShockwaveFlash control_;
    HWND owner_ = nullptr;
    std::int64_t timeout_ = 0;
    int inEvent_ = 0;
    bool endPending_ = false;
};

} // namespace lumox::splash
