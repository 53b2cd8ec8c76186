/*
 * Splits millisecond time values into calendar fields and builds time values back from fields, in
 * stateless double arithmetic. Going down, YearFromTime finds the year, DayWithinYear counts from
 * that year's first day, and a cumulative table yields month and date. Going up, MakeDay and
 * MakeTime produce a day number and a time within the day, MakeDate joins them and TimeClip
 * applies the range limit. Times before 1970 work because days round down and remainders are never
 * negative.
 */
#include "engine/builtins/date/calendar.h"

#include <cmath>
#include <limits>

namespace lumox::date {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Years beyond this are far outside every clippable time value; refusing them keeps all the
// day arithmetic below exact in doubles.
constexpr double kMaxYear = 1e9;

// a modulo b with the sign of b (b > 0), as the calendar definitions use it.
double Modulo(double a, double b) {
    // fmod takes the sign of a, so a negative remainder is moved up by b: -1 modulo 7 becomes 6.
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

// ToInteger of a finite number: truncation toward zero.
double Integer(double x) { return std::trunc(x); }

bool IsLeap(double year) {
    return Modulo(year, 4) == 0 && (Modulo(year, 100) != 0 || Modulo(year, 400) == 0);
}

// Days from the start of the year to the first day of month (0-11).
double DaysBeforeMonth(int month, bool leap) {
    static constexpr int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The leap day counts only from March on: 1 March is day 60 of a leap year and day 59
    // otherwise.
    return kCumulative[month] + ((leap && month >= 2) ? 1 : 0);
}

} // namespace

// Rounding down, not toward zero, puts t = -1 in day -1, matching the non-negative remainder of
// TimeWithinDay.
double Day(double t) { return std::floor(t / kMsPerDay); }

double TimeWithinDay(double t) { return std::isfinite(t) ? Modulo(t, kMsPerDay) : kNaN; }

double DaysInYear(double year) {
    if (!std::isfinite(year)) {
        return kNaN;
    }
    return IsLeap(year) ? 366 : 365;
}

double DayFromYear(double year) {
    // Each floor counts leap-rule years passed since 1970 and is 0 for 1970 itself. For 1973 the
    // sum is 1095 + 1 - 0 + 0 = 1096, since 1972 had a leap day.
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

double TimeFromYear(double year) { return kMsPerDay * DayFromYear(year); }

double YearFromTime(double t) {
    if (!std::isfinite(t) || std::fabs(t) > kMaxYear * 366 * kMsPerDay) {
        return kNaN;
    }
    // The mean Gregorian year gives an estimate off by at most one; step to the exact year.
    double year = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (TimeFromYear(year) > t) {
        year -= 1;
    }
    // Steps up when the estimate is a year early: day 365 estimates 1970, but 1971 starts exactly
    // there. Afterwards t lies at or after the start of year and before the start of year + 1.
    while (TimeFromYear(year + 1) <= t) {
        year += 1;
    }
    return year;
}

bool InLeapYear(double t) { return DaysInYear(YearFromTime(t)) == 366; }

double DayWithinYear(double t) { return Day(t) - DayFromYear(YearFromTime(t)); }

double MonthFromTime(double t) {
    if (!std::isfinite(t)) {
        return kNaN;
    }
    const double day = DayWithinYear(t);
    const bool leap = InLeapYear(t);
    int month = 11;
    // Searches back from December for the last month starting on or before day. Day 59 is in
    // February of a leap year, but is 1 March in a common year.
    while (month > 0 && day < DaysBeforeMonth(month, leap)) {
        --month;
    }
    return month;
}

double DateFromTime(double t) {
    if (!std::isfinite(t)) {
        return kNaN;
    }
    const auto month = static_cast<int>(MonthFromTime(t));
    return DayWithinYear(t) - DaysBeforeMonth(month, InLeapYear(t)) + 1;
}

// Day 0 was a Thursday, so adding 4 makes Sunday 0; day -1 gives 3, Wednesday.
double WeekDay(double t) { return std::isfinite(t) ? Modulo(Day(t) + 4, 7) : kNaN; }

double HourFromTime(double t) { return std::isfinite(t) ? Modulo(std::floor(t / kMsPerHour), 24) : kNaN; }
double MinFromTime(double t) { return std::isfinite(t) ? Modulo(std::floor(t / kMsPerMinute), 60) : kNaN; }
double SecFromTime(double t) { return std::isfinite(t) ? Modulo(std::floor(t / kMsPerSecond), 60) : kNaN; }
double MsFromTime(double t) { return std::isfinite(t) ? Modulo(t, kMsPerSecond) : kNaN; }

double MakeTime(double hour, double minute, double second, double ms) {
    if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second) || !std::isfinite(ms)) {
        return kNaN;
    }
    return Integer(hour) * kMsPerHour + Integer(minute) * kMsPerMinute + Integer(second) * kMsPerSecond +
           Integer(ms);
}

double MakeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) {
        return kNaN;
    }
    const double wholeMonth = Integer(month);
    // Floor and Modulo split the month consistently for negatives too: month -1 is index 11 of the
    // year before.
    const double monthYear = Integer(year) + std::floor(wholeMonth / 12);
    if (std::fabs(monthYear) > kMaxYear) {
        return kNaN;
    }
    const auto monthInYear = static_cast<int>(Modulo(wholeMonth, 12));
    return DayFromYear(monthYear) + DaysBeforeMonth(monthInYear, IsLeap(monthYear)) + Integer(date) - 1;
}

double MakeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time)) {
        return kNaN;
    }
    return day * kMsPerDay + time;
}

double TimeClip(double t) {
    if (!IsValidTimeValue(t)) {
        return kNaN;
    }
    return Integer(t) + 0.0; // + 0.0 turns -0 into +0
}

std::int64_t TzaMinutes(double tza) {
    if (!std::isfinite(tza)) {
        return 0;
    }
    constexpr double kLimit = 1e12;
    const double minutes = std::trunc(tza / kMsPerMinute);
    // The clamp precedes the cast because converting a double outside the int64 range is
    // undefined.
    return static_cast<std::int64_t>(minutes > kLimit ? kLimit : (minutes < -kLimit ? -kLimit : minutes));
}

bool IsValidTimeValue(double t) { return std::isfinite(t) && std::fabs(t) <= kMaxTimeValue; }

} // namespace lumox::date
