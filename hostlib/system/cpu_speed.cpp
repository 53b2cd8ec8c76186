#include "hostlib/system/cpu_speed.h"

namespace lumox::system {
namespace {

constexpr std::uint32_t kTimeStampCounterBit = 1u << 4;  // CPUID leaf 1, EDX

// Raises the process to real-time and the thread to time-critical priority, and puts back what
// it changed when it goes out of scope, on every path.
class RealTimePriority {
public:
    explicit RealTimePriority(SystemCalls& calls) : calls_(calls) {
        process_ = calls_.processPriority();
        if (process_ != 0 && !calls_.setProcessPriority(REALTIME_PRIORITY_CLASS)) process_ = 0;
        thread_ = calls_.threadPriority();
        if (thread_ != THREAD_PRIORITY_ERROR_RETURN && !calls_.setThreadPriority(THREAD_PRIORITY_TIME_CRITICAL)) {
            thread_ = THREAD_PRIORITY_ERROR_RETURN;
        }
    }
    ~RealTimePriority() {
        if (thread_ != THREAD_PRIORITY_ERROR_RETURN) calls_.setThreadPriority(thread_);
        if (process_ != 0) calls_.setProcessPriority(process_);
    }
    RealTimePriority(const RealTimePriority&) = delete;
    RealTimePriority& operator=(const RealTimePriority&) = delete;

private:
    SystemCalls& calls_;
    DWORD process_ = 0;
    int thread_ = THREAD_PRIORITY_ERROR_RETURN;
};

} // namespace

std::optional<double> MeasureCpuSpeed(SystemCalls& calls) {
    if (!calls.hasCpuid() || (calls.cpuidFeatures() & kTimeStampCounterBit) == 0) return std::nullopt;
    const std::int64_t frequency = calls.performanceFrequency();
    if (frequency <= 0) return std::nullopt;

    std::uint64_t cycles0 = 0, cycles1 = 0;
    std::int64_t ticks0 = 0, ticks1 = 0;
    {
        const RealTimePriority priority(calls);
        calls.sleep(10);
        cycles0 = calls.timeStampCounter();
        ticks0 = calls.performanceCounter();
        calls.sleep(500);
        cycles1 = calls.timeStampCounter();
        ticks1 = calls.performanceCounter();
    }
    // The sleep may overrun (a loaded machine): the cycles count over the time that really passed.
    if (ticks1 <= ticks0) return std::nullopt;
    const double seconds = static_cast<double>(ticks1 - ticks0) / static_cast<double>(frequency);
    return static_cast<double>(cycles1 - cycles0) / seconds / 1e6;
}

} // namespace lumox::system
