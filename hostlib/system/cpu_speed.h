// The processor clock: time-stamp counter cycles over a half-second sleep, timed by the
// performance counter over the same interval, at real-time priority.
#pragma once

#include "hostlib/system/system_calls.h"

#include <optional>

namespace lumox::system {

// MHz; none when the processor has no CPUID or no time-stamp counter (the priorities are then
// left alone) or the interval cannot be timed. Blocks for about 510 ms.
std::optional<double> MeasureCpuSpeed(SystemCalls& calls);

} // namespace lumox::system
