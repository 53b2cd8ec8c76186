// What the Date operations need from their engine: its time-zone adjustment, taken once when the
// engine is created, and the clock that "now" comes from.
#pragma once

#include "engine/builtins/date/system_time.h"

namespace lumox::date {

struct DateContext {
    double tza = 0.0;                    // milliseconds, positive west of UTC
    double (*now)() = CurrentTimeValue;  // the current time value
};

// The context of a new engine: the system's TZA of this moment and the system clock.
inline DateContext SystemDateContext() { return DateContext{SystemTimeZoneAdjustment(), CurrentTimeValue}; }

} // namespace lumox::date
