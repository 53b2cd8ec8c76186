/*
 * Checks the calendar functions against a table of known moments, the edges of the time range and
 * the C library. Most tests go both ways, splitting a time value into fields and rebuilding it, so
 * an error in either direction shows. Exact comparison of doubles is intended: the finite values
 * expected here are whole numbers that a double holds exactly.
 */
#include "engine/builtins/date/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace lumox::date {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One time value with the fields it must split into; month and weekDay count from 0, with 0 for
// January and for Sunday.
struct Moment {
    double t;
    double year, month, date, weekDay, hour, minute, second, ms;
};

// Worked out with a proleptic Gregorian calendar library; year 0 is 1 B.C. (a leap year).
const Moment kMoments[] = {
    {0, 1970, 0, 1, 4, 0, 0, 0, 0},
    {-1, 1969, 11, 31, 3, 23, 59, 59, 999},
    {951782400000, 2000, 1, 29, 2, 0, 0, 0, 0},
    {4107542400000, 2100, 2, 1, 1, 0, 0, 0, 0},
    {-2203977600000, 1900, 1, 28, 3, 0, 0, 0, 0},
    {-11670998400000, 1600, 1, 29, 2, 0, 0, 0, 0},
    {-62135596800000, 1, 0, 1, 1, 0, 0, 0, 0},
    {-62167219200000, 0, 0, 1, 6, 0, 0, 0, 0},
    {253402300799999, 9999, 11, 31, 5, 23, 59, 59, 999},
    {819898200000, 1995, 11, 25, 1, 13, 30, 0, 0},
    {8.64e15, 275760, 8, 13, 6, 0, 0, 0, 0},
    {-8.64e15, -271821, 3, 20, 2, 0, 0, 0, 0},
};

// The table covers both sides of the epoch, leap days in 1600 and 2000, the end of February in the
// common years 1900 and 2100, year 0 and both ends of the valid range.
TEST(Calendar, FieldsOfKnownMoments) {
    for (const auto& m : kMoments) {
        EXPECT_EQ(YearFromTime(m.t), m.year) << m.t;
        EXPECT_EQ(MonthFromTime(m.t), m.month) << m.t;
        EXPECT_EQ(DateFromTime(m.t), m.date) << m.t;
        EXPECT_EQ(WeekDay(m.t), m.weekDay) << m.t;
        EXPECT_EQ(HourFromTime(m.t), m.hour) << m.t;
        EXPECT_EQ(MinFromTime(m.t), m.minute) << m.t;
        EXPECT_EQ(SecFromTime(m.t), m.second) << m.t;
        EXPECT_EQ(MsFromTime(m.t), m.ms) << m.t;
        // The same fields must also lead back to t, which ties MakeDay and MakeTime to the
        // splitting functions.
        const double rebuilt =
            MakeDate(MakeDay(m.year, m.month, m.date), MakeTime(m.hour, m.minute, m.second, m.ms));
        EXPECT_EQ(rebuilt, m.t) << m.t;
    }
}

TEST(Calendar, YearLengths) {
    const struct {
        double year, days;
    } cases[] = {{1970, 365}, {1972, 366}, {1900, 365}, {2000, 366}, {2100, 365}, {0, 366}, {-1, 365}, {-4, 366},
                 {-100, 365}, {-400, 366}};
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInYear(c.year), c.days) << c.year;
        // TimeFromYear gives the first millisecond of the year, the boundary where an estimate one
        // year off would show.
        EXPECT_EQ(InLeapYear(TimeFromYear(c.year)), c.days == 366) << c.year;
        // DayFromYear counts leap days with its own floors rather than through IsLeap, so the two
        // rules are compared here.
        EXPECT_EQ(DayFromYear(c.year + 1) - DayFromYear(c.year), c.days) << c.year;
    }
}

// Fields outside their usual range carry into the next larger unit instead of being refused.
TEST(Calendar, MakeDayCarriesMonthsAndDates) {
    EXPECT_EQ(MakeDay(1970, 0, 1), 0);
    EXPECT_EQ(MakeDay(1969, 12, 1), 0);      // month 12 is January of the next year
    EXPECT_EQ(MakeDay(1971, -12, 1), 0);     // negative months borrow years
    EXPECT_EQ(MakeDay(1970, 0, 0), -1);      // date 0 is the last day of the month before
    EXPECT_EQ(MakeDay(2000, 1, 30), MakeDay(2000, 2, 1));
    EXPECT_EQ(MakeDay(1970.9, 0.9, 1.9), 0); // ToInteger truncates
    EXPECT_EQ(MakeTime(1, 2, 3, 4), 3723004);
    EXPECT_EQ(MakeTime(-1.5, 0, 0, 0), -3600000);
}

TEST(Calendar, NonFiniteInputsGiveNaN) {
    for (double bad : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(MakeDay(bad, 0, 1)));
        EXPECT_TRUE(std::isnan(MakeDay(1970, bad, 1)));
        EXPECT_TRUE(std::isnan(MakeDay(1970, 0, bad)));
        EXPECT_TRUE(std::isnan(MakeTime(0, bad, 0, 0)));
        EXPECT_TRUE(std::isnan(MakeDate(bad, 0)));
        EXPECT_TRUE(std::isnan(MakeDate(0, bad)));
        EXPECT_TRUE(std::isnan(TimeClip(bad)));
        EXPECT_TRUE(std::isnan(YearFromTime(bad)));
        EXPECT_TRUE(std::isnan(MonthFromTime(bad)));
        EXPECT_TRUE(std::isnan(DateFromTime(bad)));
        EXPECT_TRUE(std::isnan(WeekDay(bad)));
        EXPECT_TRUE(std::isnan(TimeWithinDay(bad)));
    }
    // These inputs are finite, but the year they lead to exceeds the limit, so they also give NaN.
    EXPECT_TRUE(std::isnan(MakeDay(1e300, 0, 1)));      // far beyond any time value
    EXPECT_TRUE(std::isnan(MakeDay(0, 1e300, 1)));
    EXPECT_TRUE(std::isnan(YearFromTime(1e300)));
}

TEST(Calendar, TimeClip) {
    EXPECT_EQ(TimeClip(8.64e15), 8.64e15);
    EXPECT_EQ(TimeClip(-8.64e15), -8.64e15);
    // Doubles of this size still hold every whole number, so adding 1 really steps outside the
    // range.
    EXPECT_TRUE(std::isnan(TimeClip(8.64e15 + 1)));
    EXPECT_TRUE(std::isnan(TimeClip(-8.64e15 - 1)));
    EXPECT_EQ(TimeClip(1.9), 1);
    EXPECT_EQ(TimeClip(-1.9), -1);
    // Truncating -0.5 gives -0, which compares equal to 0; only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(TimeClip(-0.5)));
    EXPECT_TRUE(IsValidTimeValue(0));
    EXPECT_FALSE(IsValidTimeValue(1e16));
}

// One millisecond before the epoch is the last millisecond of day -1, not a negative time within
// day 0.
TEST(Calendar, TimeWithinDayIsNeverNegative) {
    EXPECT_EQ(TimeWithinDay(-1), kMsPerDay - 1);
    EXPECT_EQ(Day(-1), -1);
    EXPECT_EQ(TimeWithinDay(kMsPerDay), 0);
    EXPECT_EQ(Day(kMsPerDay), 1);
}

// The adjustment is UTC minus local time, so zones east of UTC are negative: -19800000 ms is -330
// minutes.
TEST(Calendar, LocalTimeAndTzaMinutes) {
    EXPECT_EQ(LocalTime(0, -3600000), 3600000); // UTC+1: local is an hour later
    EXPECT_EQ(UtcFromLocal(3600000, -3600000), 0);
    EXPECT_EQ(TzaMinutes(18000000), 300);
    EXPECT_EQ(TzaMinutes(-19800000), -330);
    EXPECT_EQ(TzaMinutes(90000), 1);            // truncated toward zero
    EXPECT_EQ(TzaMinutes(-90000), -1);
    EXPECT_EQ(TzaMinutes(kNaN), 0);
    EXPECT_EQ(TzaMinutes(1e300), 1000000000000);
}

// Every day across the whole range of time values splits into fields that rebuild it.
TEST(Calendar, DaysRoundTripAcrossTheRange) {
    const double maxDay = kMaxTimeValue / kMsPerDay;
    // The step of 9973 days samples about twenty thousand days, from day -100000000 up, at
    // changing months and weekdays.
    for (double day = -maxDay; day <= maxDay; day += 9973) {
        const double t = day * kMsPerDay + 45296789; // 12:34:56.789
        const double year = YearFromTime(t);
        // These two bounds allow exactly one year, whatever estimate YearFromTime started from.
        ASSERT_LE(TimeFromYear(year), t);
        ASSERT_GT(TimeFromYear(year + 1), t);
        ASSERT_EQ(MakeDay(year, MonthFromTime(t), DateFromTime(t)), day) << t;
        ASSERT_EQ(TimeWithinDay(t), 45296789);
    }
}

#ifndef _WIN32
// The C library's gmtime and timegm are an independent reference for the calendar.
TEST(Calendar, AgreesWithTheCLibrary) {
    // Each step is 367 days and 11978 seconds, so the date and the time of day both shift. The
    // range runs from roughly 2500 years before 1970 to 7900 years after.
    for (std::int64_t seconds = -80000000000; seconds < 250000000000; seconds += 86399 * 367 + 12345) {
        const auto asTimeT = static_cast<std::time_t>(seconds);
        std::tm utc{};
        ASSERT_NE(gmtime_r(&asTimeT, &utc), nullptr);
        const double t = static_cast<double>(seconds) * 1000;
        // tm_year counts from 1900, while tm_mon and tm_yday count from 0 just as MonthFromTime
        // and DayWithinYear do.
        ASSERT_EQ(YearFromTime(t), utc.tm_year + 1900.0) << seconds;
        ASSERT_EQ(MonthFromTime(t), utc.tm_mon) << seconds;
        ASSERT_EQ(DateFromTime(t), utc.tm_mday) << seconds;
        ASSERT_EQ(WeekDay(t), utc.tm_wday) << seconds;
        ASSERT_EQ(HourFromTime(t), utc.tm_hour) << seconds;
        ASSERT_EQ(MinFromTime(t), utc.tm_min) << seconds;
        ASSERT_EQ(SecFromTime(t), utc.tm_sec) << seconds;
        ASSERT_EQ(DayWithinYear(t), utc.tm_yday) << seconds;
        // timegm may normalize the structure it is given, so it runs after the fields have been
        // compared.
        ASSERT_EQ(static_cast<double>(timegm(&utc)) * 1000, t);
    }
}
#endif

} // namespace
} // namespace lumox::date
