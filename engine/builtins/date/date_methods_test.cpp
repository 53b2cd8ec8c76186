/*
 * Checks the Date methods through their public entry points, from name lookup to the integer or
 * text result. Each call gets a context built from a chosen tza and a fixed clock, so the
 * machine's own zone and time have no influence. Expected time values are mostly built with the
 * calendar functions through Utc, and a few are written out as numbers to tie those functions to
 * known instants. The setters are driven by one table of cases, each with a starting value, a zone
 * and the value expected afterwards.
 */
#include "engine/builtins/date/date_methods.h"

#include "engine/builtins/date/calendar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lumox::date {
namespace {

constexpr double kHour = 3600000;
constexpr double kInf = std::numeric_limits<double>::infinity();
double FixedNow() { return 1234567890123; }

using A = DateArgument;
using M = DateMethod;

// Months count from 0, so Utc(2009, 1, 13) is 13 February. The year is taken as given: 1 means the
// year 1, not 1901.
double Utc(double y, double m, double d, double h = 0, double mi = 0, double s = 0, double ms = 0) {
    return MakeDate(MakeDay(y, m, d), MakeTime(h, mi, s, ms));
}

// t is taken by value, so a setter called through here changes the copy and not the caller's
// variable. The kind is checked because a text result also has an integer member, which is 0.
std::int64_t IntegerOf(M method, double t, double tza, std::vector<A> args = {}) {
    const DateResult result = InvokeDateMethod(method, t, args, DateContext{tza, FixedNow});
    EXPECT_EQ(result.kind, DateResult::Kind::Integer) << DateMethodName(method);
    return result.integer;
}

// The counterpart of IntegerOf for methods that answer with a text; it passes no arguments.
std::string TextOf(M method, double t, double tza) {
    const DateResult result = InvokeDateMethod(method, t, {}, DateContext{tza, FixedNow});
    EXPECT_EQ(result.kind, DateResult::Kind::Text) << DateMethodName(method);
    return result.text;
}

TEST(DateMethods, NameTableOrderAndLookup) {
    const auto table = DateNameTable();
    // ASSERT stops the test here on a wrong size, before the fixed indexes below could read past
    // the end.
    ASSERT_EQ(table.size(), 39u);
    EXPECT_EQ(table.front(), "parse");
    // The fixed positions are needed besides the loop: the loop proves that names and enumerators
    // convert both ways, but would not notice two names swapped in the table.
    EXPECT_EQ(table[9], "getTime");
    EXPECT_EQ(table[36], "toGMTString");
    EXPECT_EQ(table.back(), "UTC");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto found = FindDateMethod(table[i]);
        ASSERT_TRUE(found.has_value()) << table[i];
        EXPECT_EQ(static_cast<std::size_t>(*found), i) << table[i];
        EXPECT_EQ(DateMethodName(*found), table[i]);
    }
    // These two are found by name although DateNameTable leaves them out.
    EXPECT_EQ(FindDateMethod("toString"), M::ToString);
    EXPECT_EQ(FindDateMethod("valueOf"), M::ValueOf);
    // Lookup is exact: other case, a trailing space and the empty name all miss.
    for (const char* unknown : {"getutcdate", "toUTCString", "", "now", "getTime "}) {
        EXPECT_FALSE(FindDateMethod(unknown).has_value()) << unknown;
    }
}

// Local getters follow TZA; UTC getters and the time value do not.
TEST(DateMethods, GettersInTwoZones) {
    // The month argument 1 is February; 13 February 2009 is the Friday meant.
    const double t = Utc(2009, 1, 13, 23, 31, 30, 123); // a Friday
    const struct {
        M method;
        std::int64_t atUtcPlusOne;  // TZA = -1 hour
        std::int64_t atUtcMinusFive; // TZA = +5 hours
    } cases[] = {
        {M::GetFullYear, 2009, 2009}, {M::GetMonth, 1, 1},       {M::GetDate, 14, 13},
        {M::GetDay, 6, 5},            {M::GetHours, 0, 18},      {M::GetMinutes, 31, 31},
        {M::GetSeconds, 30, 30},      {M::GetMilliseconds, 123, 123},
        {M::GetUTCFullYear, 2009, 2009}, {M::GetUTCMonth, 1, 1}, {M::GetUTCDate, 13, 13},
        {M::GetUTCDay, 5, 5},         {M::GetUTCHours, 23, 23},  {M::GetUTCMinutes, 31, 31},
        {M::GetUTCSeconds, 30, 30},   {M::GetUTCMilliseconds, 123, 123},
        {M::GetTimezoneOffset, -60, 300}, {M::GetYear, 2009, 2009},
        {M::GetTime, 1234567890123, 1234567890123}, {M::ValueOf, 1234567890123, 1234567890123},
    };
    for (const auto& c : cases) {
        // At tza -1 hour the local time is t + 1 hour, 00:31:30 on Saturday the 14th, so date,
        // weekday and hour all move. At +5 hours it is 18:31:30, still on Friday the 13th.
        EXPECT_EQ(IntegerOf(c.method, t, -kHour), c.atUtcPlusOne) << DateMethodName(c.method);
        EXPECT_EQ(IntegerOf(c.method, t, 5 * kHour), c.atUtcMinusFive) << DateMethodName(c.method);
    }
}

TEST(DateMethods, GettersBeforeTheEpochAndAtTheEdges) {
    // -1 is the last millisecond of 1969, so the fields must be floored rather than truncated
    // toward zero: 999, not -1.
    EXPECT_EQ(IntegerOf(M::GetMilliseconds, -1, 0), 999);
    EXPECT_EQ(IntegerOf(M::GetUTCFullYear, -1, 0), 1969);
    // 8.64e15 is the largest valid time value. Local time at tza -1 hour lies one hour past it,
    // and the getter must still split it into fields; the next line does the same at the lower
    // end.
    EXPECT_EQ(IntegerOf(M::GetFullYear, 8.64e15, -kHour), 275760);
    EXPECT_EQ(IntegerOf(M::GetFullYear, -8.64e15, kHour), -271821);
    EXPECT_EQ(IntegerOf(M::GetTime, -8.64e15, 0), -8640000000000000);
    // India's half-hour offset: -19800000 ms divided by 60000 is -330 minutes.
    EXPECT_EQ(IntegerOf(M::GetTimezoneOffset, 0, -19800000), -330);
}

TEST(DateMethods, ShortYear) {
    const struct {
        double year;
        std::int64_t expected;
    } cases[] = {{1999, 99}, {1900, 0}, {2005, 2005}, {1899, 1899}, {2000, 2000}, {1, 1}};
    for (const auto& c : cases) {
        // Adding tza turns local midnight of 1 January into UTC; the getter subtracts it again and
        // sees exactly the start of the year under test. 1899 and 2000 are the neighbours just
        // outside the shortened range.
        EXPECT_EQ(IntegerOf(M::GetYear, Utc(c.year, 0, 1) + 5 * kHour, 5 * kHour), c.expected) << c.year;
    }
    // The local year decides: 1999-12-31 23:00 local is 2000 in UTC.
    EXPECT_EQ(IntegerOf(M::GetYear, Utc(2000, 0, 1, 4), 5 * kHour), 99);
}

// new Date(2000, 0, 1).getFullYear() is 2000 in every zone.
TEST(DateMethods, LocalComponentsRoundTripInEveryZone) {
    for (double tza : {0.0, -kHour, 5 * kHour, -5.5 * kHour, -14 * kHour, 12 * kHour, 3.5 * kHour}) {
        // Local midnight expressed in UTC. With tza 5 hours t is 05:00 UTC and the getter must
        // come back to hour 0; a reversed sign would give 10. The zones include half hours and
        // both far ends, where the UTC date differs from the local one.
        const double t = Utc(2000, 0, 1) + tza;
        EXPECT_EQ(IntegerOf(M::GetFullYear, t, tza), 2000) << tza;
        EXPECT_EQ(IntegerOf(M::GetMonth, t, tza), 0) << tza;
        EXPECT_EQ(IntegerOf(M::GetDate, t, tza), 1) << tza;
        EXPECT_EQ(IntegerOf(M::GetHours, t, tza), 0) << tza;
    }
}

// One setter call: before goes in, after must be both stored and returned. Where a call has to be
// refused, after equals before.
struct SetterCase {
    std::string label;
    M method;
    std::vector<A> args;
    double before, tza, after;
};

// Late in the UTC day on purpose: one hour east it is already the 14th, so a setter using the
// wrong zone gives a different date.
const double kBase = Utc(2009, 1, 13, 23, 31, 30, 123); // Fri 2009-02-13 23:31:30.123 UTC

// Several cases rest on carrying. 31 February 2009 is 3 March, and day 0 of February is 31
// January. For setDate(20) at UTC+1 the local time is 00:31:30 on the 14th, which becomes 00:31:30
// on the 20th, or 23:31:30 UTC on the 19th. For setMinutes(0) at tza 5.5 hours, local 18:01:30
// becomes 18:00:30, or 23:30:30 UTC. The case starting at 8.64e15 would end one millisecond beyond
// the valid range and is refused.
const SetterCase kSetterCases[] = {
    // Date setters (local unless UTC), the time within the day kept.
    {"setMonth(13)", M::SetMonth, {A::Integer(13)}, kBase, 0, Utc(2010, 1, 13, 23, 31, 30, 123)},
    {"setMonth(\"x\")", M::SetMonth, {A::String("x")}, kBase, 0, kBase},
    {"setMonth()", M::SetMonth, {}, kBase, 0, kBase},
    {"setMonth(1, 31)", M::SetMonth, {A::Integer(1), A::Integer(31)}, kBase, 0, Utc(2009, 2, 3, 23, 31, 30, 123)},
    {"setMonth(-1)", M::SetMonth, {A::Integer(-1)}, kBase, 0, Utc(2008, 11, 13, 23, 31, 30, 123)},
    {"setFullYear(2001)", M::SetFullYear, {A::Integer(2001)}, kBase, 0, Utc(2001, 1, 13, 23, 31, 30, 123)},
    {"setFullYear(2000, x, 15.8)", M::SetFullYear, {A::Integer(2000), A::Other(), A::Double(15.8)}, kBase, 0,
     Utc(2000, 1, 15, 23, 31, 30, 123)},
    {"setFullYear(y, m, d, extra)", M::SetFullYear,
     {A::Integer(2000), A::Integer(0), A::Integer(1), A::Integer(5)}, kBase, 0, Utc(2000, 0, 1, 23, 31, 30, 123)},
    {"setDate(0)", M::SetDate, {A::Integer(0)}, kBase, 0, Utc(2009, 0, 31, 23, 31, 30, 123)},
    {"setDate(1e9) is out of range", M::SetDate, {A::Double(1e9)}, kBase, 0, kBase},
    {"setFullYear(300000) is out of range", M::SetFullYear, {A::Integer(300000)}, kBase, 0, kBase},
    // Local versus UTC: at UTC+1 the local date of kBase is already the 14th.
    {"setDate(20) local", M::SetDate, {A::Integer(20)}, kBase, -kHour, Utc(2009, 1, 19, 23, 31, 30, 123)},
    {"setUTCDate(20)", M::SetUTCDate, {A::Integer(20)}, kBase, -kHour, Utc(2009, 1, 20, 23, 31, 30, 123)},
    {"setUTCMonth(0)", M::SetUTCMonth, {A::Integer(0)}, kBase, -kHour, Utc(2009, 0, 13, 23, 31, 30, 123)},
    {"setUTCFullYear(1999)", M::SetUTCFullYear, {A::Integer(1999)}, kBase, -kHour, Utc(1999, 1, 13, 23, 31, 30, 123)},
    // Time setters, the day kept.
    {"setHours(25)", M::SetHours, {A::Integer(25)}, kBase, 0, Utc(2009, 1, 14, 1, 31, 30, 123)},
    {"setHours(1, 2, 3, 4)", M::SetHours, {A::Integer(1), A::Integer(2), A::Integer(3), A::Integer(4)}, kBase, 0,
     Utc(2009, 1, 13, 1, 2, 3, 4)},
    {"setHours(0) local", M::SetHours, {A::Integer(0)}, kBase, -kHour, Utc(2009, 1, 13, 23, 31, 30, 123)},
    {"setUTCHours(0)", M::SetUTCHours, {A::Integer(0)}, kBase, -kHour, Utc(2009, 1, 13, 0, 31, 30, 123)},
    {"setMinutes(5.9)", M::SetMinutes, {A::Double(5.9)}, kBase, 0, Utc(2009, 1, 13, 23, 5, 30, 123)},
    {"setMinutes(5, x, 7)", M::SetMinutes, {A::Integer(5), A::Other(), A::Integer(7)}, kBase, 0,
     Utc(2009, 1, 13, 23, 5, 30, 7)},
    {"setSeconds(x)", M::SetSeconds, {A::Other()}, kBase, 0, kBase},
    {"setSeconds(59, 999)", M::SetSeconds, {A::Integer(59), A::Integer(999)}, kBase, 0, Utc(2009, 1, 13, 23, 31, 59, 999)},
    {"setMilliseconds(-1)", M::SetMilliseconds, {A::Integer(-1)}, kBase, 0, Utc(2009, 1, 13, 23, 31, 29, 999)},
    {"setUTCMinutes(0)", M::SetUTCMinutes, {A::Integer(0)}, kBase, 5.5 * kHour, Utc(2009, 1, 13, 23, 0, 30, 123)},
    {"setMinutes(0) at a half-hour zone", M::SetMinutes, {A::Integer(0)}, kBase, 5.5 * kHour,
     Utc(2009, 1, 13, 23, 30, 30, 123)},
    {"setUTCSeconds(1)", M::SetUTCSeconds, {A::Integer(1)}, kBase, 0, Utc(2009, 1, 13, 23, 31, 1, 123)},
    {"setUTCMilliseconds(0)", M::SetUTCMilliseconds, {A::Integer(0)}, kBase, 0, Utc(2009, 1, 13, 23, 31, 30, 0)},
    {"setHours(infinity)", M::SetHours, {A::Double(kInf)}, kBase, 0, kBase},
    {"setMilliseconds past the range", M::SetMilliseconds, {A::Integer(1)}, 8.64e15, 0, 8.64e15},
    // setTime and setYear.
    {"setTime(5)", M::SetTime, {A::Integer(5)}, kBase, 0, 5},
    {"setTime(2.7)", M::SetTime, {A::Double(2.7)}, kBase, 0, 2},
    {"setTime(1e16)", M::SetTime, {A::Double(1e16)}, kBase, 0, kBase},
    {"setTime(\"5\")", M::SetTime, {A::String("5")}, kBase, 0, kBase},
    {"setTime()", M::SetTime, {}, kBase, 0, kBase},
    {"setYear(99)", M::SetYear, {A::Integer(99)}, kBase, 0, Utc(1999, 1, 13, 23, 31, 30, 123)},
    {"setYear(5.5)", M::SetYear, {A::Double(5.5)}, kBase, 0, Utc(1905, 1, 13, 23, 31, 30, 123)},
    {"setYear(2005)", M::SetYear, {A::Integer(2005)}, kBase, 0, Utc(2005, 1, 13, 23, 31, 30, 123)},
    {"setYear(100)", M::SetYear, {A::Integer(100)}, kBase, 0, Utc(100, 1, 13, 23, 31, 30, 123)},
    {"setYear(-1)", M::SetYear, {A::Integer(-1)}, kBase, 0, Utc(-1, 1, 13, 23, 31, 30, 123)},
    {"setYear(x)", M::SetYear, {A::Other()}, kBase, 0, kBase},
    {"setYear(2000) local", M::SetYear, {A::Integer(2000)}, kBase, -kHour, Utc(2000, 1, 13, 23, 31, 30, 123)},
    {"setYear on Feb 29", M::SetYear, {A::Integer(2001)}, Utc(2000, 1, 29), 0, Utc(2001, 2, 1)},
};

TEST(DateMethods, Setters) {
    for (const auto& c : kSetterCases) {
        // A fresh copy for each case, since the setter writes to it and the table must stay as it
        // is.
        double t = c.before;
        const DateResult result = InvokeDateMethod(c.method, t, c.args, DateContext{c.tza, FixedNow});
        // The stored and the returned value are checked separately, because an instance keeps the
        // first and the script sees the second.
        EXPECT_EQ(t, c.after) << c.label;
        ASSERT_EQ(result.kind, DateResult::Kind::Integer) << c.label;
        EXPECT_EQ(result.integer, static_cast<std::int64_t>(c.after)) << c.label;
    }
}

TEST(DateMethods, Texts) {
    // One hour east is written as +100, hours times 100 plus minutes without a leading zero.
    // toGMTString below ignores the same tza.
    EXPECT_EQ(TextOf(M::ToString, 0, -kHour), "Thu Jan 01 01:00:00 GMT+100 1970");
    EXPECT_EQ(TextOf(M::ToLocaleString, 0, -kHour), "Thu Jan 01 01:00:00 GMT+100 1970");
    EXPECT_EQ(TextOf(M::ToGMTString, 0, -kHour), "Thu, 01 Jan 1970 00:00:00 GMT");
}

TEST(DateMethods, StaticMethodsOnInstancesAndOnTheClass) {
    const std::vector<A> text{A::String("Mon, 25 Dec 1995 13:30:00 GMT")};
    const std::vector<A> fields{A::Integer(1995), A::Integer(11), A::Integer(25)};
    const DateContext context{0, FixedNow};
    // An arbitrary small value that neither call would produce, so a write to it would show.
    double t = 7;
    // The two expected numbers differ by 48600000 ms, the 13:30 that the text has and the three
    // date fields lack.
    EXPECT_EQ(InvokeDateMethod(M::Parse, t, text, context).integer, 819898200000);
    EXPECT_EQ(InvokeDateMethod(M::UTC, t, fields, context).integer, 819849600000);
    EXPECT_EQ(t, 7); // the instance is not touched

    EXPECT_EQ(InvokeDateClassMethod(M::Parse, text, context)->integer, 819898200000);
    EXPECT_EQ(InvokeDateClassMethod(M::UTC, fields, context)->integer, 819849600000);
    const auto classText = InvokeDateClassMethod(M::ToString, {}, context);
    ASSERT_TRUE(classText.has_value());
    EXPECT_EQ(classText->kind, DateResult::Kind::Text);
    EXPECT_EQ(classText->text, "[object Date]");
    // A sample of methods that need a time value; on the class object they must give no result
    // rather than a default one.
    for (M instanceOnly : {M::GetTime, M::ValueOf, M::SetTime, M::ToGMTString, M::GetTimezoneOffset}) {
        EXPECT_FALSE(InvokeDateClassMethod(instanceOnly, {}, context).has_value()) << DateMethodName(instanceOnly);
    }
}

} // namespace
} // namespace lumox::date
