// The texts of a time value: the local-time text of toString, toLocaleString and Date(), and
// the UTC text of toGMTString. Digits are produced here, not by the C library, so that every
// build prints the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox::date {

inline constexpr std::string_view kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Thu Jan 01 01:00:00 GMT+100 1970": local time t - tza, the zone as hours and minutes east of
// UTC; years up to 0 end in " B.C." with 1 - year printed. "NaN" for an invalid time value.
std::string LocalTimeText(double t, double tza);

// "Thu, 01 Jan 1970 00:00:00 GMT", of t itself; years up to 0 as above. "NaN" when invalid.
std::string UtcTimeText(double t);

// The zone of the local-time text: (bias / 60) * -100 - bias % 60 with bias = tza in minutes,
// so UTC+1 is 100, UTC-5 is -500 and UTC+5:30 is 530.
std::int64_t ZoneNumber(double tza);

} // namespace lumox::date
