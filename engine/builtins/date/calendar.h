// Calendar arithmetic on time values (milliseconds since 1970-01-01 00:00:00 UTC, as doubles),
// as ECMA-262 third edition defines it: proleptic Gregorian calendar, no leap seconds. Every
// function accepts any double; NaN or an infinity in gives NaN out.
#pragma once

#include <cstdint>

namespace lumox::date {

inline constexpr double kMsPerSecond = 1000.0;
inline constexpr double kMsPerMinute = 60000.0;
inline constexpr double kMsPerHour = 3600000.0;
inline constexpr double kMsPerDay = 86400000.0;
inline constexpr double kMaxTimeValue = 8.64e15; // |t| allowed by TimeClip

double Day(double t);
double TimeWithinDay(double t);

double DaysInYear(double year);
double DayFromYear(double year);
double TimeFromYear(double year);
double YearFromTime(double t);
bool InLeapYear(double t);
double DayWithinYear(double t);
double MonthFromTime(double t); // 0 = January
double DateFromTime(double t);  // 1-31
double WeekDay(double t);       // 0 = Sunday

double HourFromTime(double t);
double MinFromTime(double t);
double SecFromTime(double t);
double MsFromTime(double t);

double MakeTime(double hour, double minute, double second, double ms);
double MakeDay(double year, double month, double date);
double MakeDate(double day, double time);

// NaN for a non-finite t or |t| > 8.64e15; otherwise t truncated toward zero (never -0).
double TimeClip(double t);
bool IsValidTimeValue(double t); // TimeClip(t) is not NaN

// The engine keeps one time-zone adjustment TZA in milliseconds, positive west of UTC
// (UTC minus local time), applied to every date whatever its season.
inline double LocalTime(double t, double tza) { return t - tza; }
inline double UtcFromLocal(double localTime, double tza) { return localTime + tza; }

// TZA in whole minutes (truncated toward zero), as getTimezoneOffset reports it; 0 for a
// non-finite TZA, and clamped far outside any real zone so that it always fits.
std::int64_t TzaMinutes(double tza);

} // namespace lumox::date
