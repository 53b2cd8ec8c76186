// What the operating system says about time: the current time value and the local time-zone
// adjustment. The only place where the two builds differ.
#pragma once

namespace lumox::date {

// Now, from the system clock in UTC, in whole milliseconds since 1970-01-01 00:00:00 UTC.
double CurrentTimeValue();

// The local time-zone adjustment TZA in milliseconds (UTC minus local time: positive west of
// UTC), including the daylight-saving bias when the system says daylight time is in effect now.
// Win32: the system's time-zone information. Elsewhere: the C library's current offset of the
// local zone, which follows TZ.
double SystemTimeZoneAdjustment();

} // namespace lumox::date
