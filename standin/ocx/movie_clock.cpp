/*
 * Turns timer messages on a hidden message-only window into calls of a callback. The first start
 * creates the window, WM_TIMER arrives in onMessage, and the callback gets the running millisecond
 * total from now. The thread that called start must pump messages, or no tick arrives.
 */
#include "standin/ocx/movie_clock.h"

namespace lumox::standin {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

MovieClock::~MovieClock() { stop(); }

bool MovieClock::start(UINT intervalMs) {
    if (!window_) {
        window_ = CreateOwnedWindow(this, HWND_MESSAGE, 0, RECT{});
        if (!window_)
            return false;
        lastTick_ = GetTickCount();
    }
    interval_ = intervalMs;
    return SetTimer(window_, kTimerId, intervalMs, nullptr) != 0;
}

void MovieClock::stop() {
    if (window_) {
        HWND window = window_;
        // Cleared first, so a message sent during DestroyWindow no longer matches window_ and
        // cannot tick.
        window_ = nullptr;
        KillTimer(window, kTimerId);
        DestroyWindow(window);
    }
}

// GetTickCount wraps after 49 days; the differences do not.
std::uint64_t MovieClock::now() {
    const DWORD tick = GetTickCount();
    elapsed_ += tick - lastTick_;
    lastTick_ = tick;
    return elapsed_;
}

LRESULT MovieClock::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId && window == window_) {
        onTick_(now());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace lumox::standin
