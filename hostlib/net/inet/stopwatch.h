// Milliseconds since a start, from the performance counter. Waits are bounded with it rather than
// GetTickCount, whose value under Wine comes from the wine server and stands still while the
// server is slow: a wait woken by every arriving packet could then never end.
#pragma once

#include <chrono>

namespace lumox {

class Stopwatch {
public:
    unsigned elapsedMs() const {
        return static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace lumox
