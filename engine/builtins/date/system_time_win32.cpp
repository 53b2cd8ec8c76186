/*
 * Reads the clock and the time-zone adjustment from Win32 and converts the system's units to
 * milliseconds.
 */
#include "engine/builtins/date/system_time.h"

#include <windows.h>

namespace lumox::date {

double CurrentTimeValue() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The halves are copied one by one because a FILETIME may lack the alignment of a 64-bit
    // integer.
    ULARGE_INTEGER ticks; // 100 ns units since 1601-01-01 UTC
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    constexpr unsigned long long kTicksPerMs = 10000;
    constexpr unsigned long long kEpochAsTicks = 116444736000000000ull; // 1970-01-01 UTC
    // Signed operands let a clock set before 1970 give a negative count instead of wrapping.
    const long long ms = (static_cast<long long>(ticks.QuadPart) - static_cast<long long>(kEpochAsTicks)) /
                         static_cast<long long>(kTicksPerMs);
    return static_cast<double>(ms);
}

double SystemTimeZoneAdjustment() {
    TIME_ZONE_INFORMATION zone;
    LONG biasMinutes = 0;
    // Windows defines Bias as UTC minus local time in minutes, the sign TZA uses: UTC+1 has -60,
    // giving -3600000.
    switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
        biasMinutes = zone.Bias + zone.StandardBias;
        break;
    case TIME_ZONE_ID_DAYLIGHT:
        biasMinutes = zone.Bias + zone.DaylightBias;
        break;
    case TIME_ZONE_ID_UNKNOWN: // no daylight time in this zone
        biasMinutes = zone.Bias;
        break;
    default: // TIME_ZONE_ID_INVALID: the system can not tell; take UTC
        break;
    }
    return static_cast<double>(biasMinutes) * 60000.0;
}

} // namespace lumox::date
