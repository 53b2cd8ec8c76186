// Calls back at a fixed interval through a timer on a message-only window of its own, so the
// timeline runs whether or not the control is in-place active.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "standin/ocx/control_window.h"

namespace lumox::standin {

class MovieClock final : private WindowOwner {
public:
    // onTick receives milliseconds on a steady clock.
    explicit MovieClock(std::function<void(std::uint64_t)> onTick) : onTick_(std::move(onTick)) {}
    ~MovieClock();
    MovieClock(const MovieClock&) = delete;
    MovieClock& operator=(const MovieClock&) = delete;

    bool start(UINT intervalMs);
    void stop(); // also destroys the window
    UINT interval() const { return window_ ? interval_ : 0; }

private:
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::uint64_t now();

    std::function<void(std::uint64_t)> onTick_;
    HWND window_ = nullptr;
    UINT interval_ = 0;
    DWORD lastTick_ = 0;
    std::uint64_t elapsed_ = 0;
};

} // namespace lumox::standin
