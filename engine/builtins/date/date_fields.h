// Reading and changing the calendar fields of a time value, in local time (t - TZA) or in UTC:
// the getters and setters of Date instances.
#pragma once

#include "engine/builtins/date/date_argument.h"

#include <cstdint>

namespace lumox::date {

enum class DateField { Year, Month, Date, Hours, Minutes, Seconds, Milliseconds, WeekDay };

enum class Zone { Local, Utc };

// The field of a valid time value t: Month 0-11, Date 1-31, WeekDay 0 = Sunday.
std::int32_t GetDateField(double t, DateField field, Zone zone, double tza);

// getYear: the local full year, minus 1900 when it lies in 1900-1999.
std::int32_t GetShortYear(double t, double tza);

// The setters. The first argument supplies `first` (Year to Milliseconds; not WeekDay) and
// the following ones the next fields, up to Date for the date fields and up to Milliseconds for
// the time fields. An argument that is not a number leaves its field as it is; when the first
// one is not a number nothing changes. The new value is stored in t only when it lies within
// TimeClip's range. Returns the (new or unchanged) t.
double SetDateFields(double& t, DateField first, DateArguments args, Zone zone, double tza);

// setTime: a number within TimeClip's range becomes t.
double SetTimeValue(double& t, DateArguments args);

// setYear: an integer or floored double, 0-99 meaning 1900-1999, as the local year; month,
// date and time within the day stay.
double SetShortYear(double& t, DateArguments args, double tza);

} // namespace lumox::date
