/*
 * Runs the constructor, UTC, parse and plain-call paths with a fixed clock and an explicit zone,
 * so no result depends on the machine. The expected values are literal milliseconds or are built
 * from calendar functions that have tests of their own. Falling back to now is recognizable
 * because the clock's value differs from every other expected result.
 */
#include "engine/builtins/date/date_construction.h"

#include "engine/builtins/date/calendar.h"
#include "engine/builtins/date/date_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::date {
namespace {

constexpr double kHour = 3600000;
constexpr double kNow = 1234567890123; // 2009-02-13 23:31:30.123 UTC
// Stands in for the clock in DateContext, so falling back to now gives a known value.
double FixedNow() { return kNow; }

using A = DateArgument;

// Builds an expected value with no zone and no clipping; month counts from 0.
double Utc(double y, double m, double d, double h = 0, double mi = 0, double s = 0, double ms = 0) {
    return MakeDate(MakeDay(y, m, d), MakeTime(h, mi, s, ms));
}

// One constructor call: tza is in milliseconds and positive west of UTC, and label names the row
// when it fails.
struct ConstructCase {
    std::string label;
    std::vector<DateArgument> args;
    double tza;
    double expected;
};

const ConstructCase kConstructCases[] = {
    {"no argument: now", {}, 0, kNow},
    {"an integer", {A::Integer(5)}, 0, 5},
    {"a double is truncated", {A::Double(1.9)}, 0, 1},
    {"a negative double", {A::Double(-1.9)}, 0, -1},
    {"the largest time value", {A::Integer(8640000000000000)}, 0, 8.64e15},
    {"1e16 is out of range", {A::Double(1e16)}, 0, 0},
    {"just below the range", {A::Integer(-8640000000000001)}, 0, 0},
    {"infinity", {A::Double(1.0 / 0.0)}, 0, 0},
    {"a text with a zone", {A::String("Mon, 25 Dec 1995 13:30:00 GMT")}, kHour, 819898200000},
    {"a local text", {A::String("12/25/1995")}, kHour, 819849600000 + kHour},
    {"an unparsable text: now", {A::String("nonsense")}, 0, kNow},
    {"an empty text: now", {A::String("")}, 0, kNow},
    {"a text out of range", {A::String("Dec 25 99999999999999")}, 0, 0},
    {"another type: now", {A::Other()}, 0, kNow},
    {"components are local", {A::Integer(2000), A::Integer(0)}, -kHour, Utc(2000, 0, 1) - kHour},
    {"components west of UTC", {A::Integer(2000), A::Integer(0)}, 5 * kHour, Utc(2000, 0, 1) + 5 * kHour},
    {"all seven components",
     {A::Integer(1995), A::Integer(11), A::Integer(25), A::Integer(13), A::Integer(30), A::Integer(15),
      A::Integer(250)},
     0, Utc(1995, 11, 25, 13, 30, 15, 250)},
    {"doubles floored, others default",
     {A::Integer(2000), A::Double(0.9), A::Other(), A::Double(13.7), A::String("5")}, 0, Utc(2000, 0, 1, 13)},
    {"a non-number year keeps 1970", {A::Other(), A::Integer(3)}, 0, Utc(1970, 3, 1)},
    {"an eighth component is ignored",
     {A::Integer(2000), A::Integer(0), A::Integer(1), A::Integer(0), A::Integer(0), A::Integer(0), A::Integer(0),
      A::Integer(99)},
     0, Utc(2000, 0, 1)},
    {"components out of range", {A::Integer(300000), A::Integer(0)}, 0, 0},
    {"in range in UTC, out of range as local", {A::Integer(275760), A::Integer(8), A::Integer(13)}, kHour, 0},
    {"infinite component", {A::Integer(2000), A::Double(1.0 / 0.0)}, 0, 0},
};

TEST(DateConstruction, NewDate) {
    for (const auto& c : kConstructCases) {
        const DateContext context{c.tza, FixedNow};
        EXPECT_EQ(ConstructTimeValue(c.args, context), c.expected) << c.label;
    }
}

TEST(DateConstruction, UtcComponents) {
    // With no arguments every component keeps its default, which is the epoch and therefore 0.
    EXPECT_EQ(DateUtc({}), 0);
    const std::vector<A> christmas{A::Integer(1995), A::Integer(11), A::Integer(25), A::Integer(13), A::Integer(30)};
    EXPECT_EQ(DateUtc(christmas), 819898200000);
    // Each component is floored separately, so 25.99 is still the 25th and no fraction carries
    // into the hours.
    const std::vector<A> floored{A::Double(1995.7), A::Double(11.2), A::Double(25.99)};
    EXPECT_EQ(DateUtc(floored), 819849600000);
    const std::vector<A> negative{A::Integer(1970), A::Integer(0), A::Integer(1), A::Double(-0.5)};
    EXPECT_EQ(DateUtc(negative), -3600000); // floor(-0.5) is -1 hour
    const std::vector<A> textYear{A::String("1995"), A::Integer(11)};
    // The text is not read as a number, so the year stays 1970 while the month still applies: 1
    // December 1970.
    EXPECT_EQ(DateUtc(textYear), static_cast<std::int64_t>(Utc(1970, 11, 1)));
    const std::vector<A> outOfRange{A::Integer(300000)};
    EXPECT_EQ(DateUtc(outOfRange), 0);
    const std::vector<A> lastDay{A::Integer(275760), A::Integer(8), A::Integer(13)};
    // The last valid moment is accepted, as the limit itself is in range.
    EXPECT_EQ(DateUtc(lastDay), 8640000000000000);
}

TEST(DateConstruction, Parse) {
    const DateContext context{5 * kHour, FixedNow};
    // Without an argument the answer is 0 and not now, unlike the constructor.
    EXPECT_EQ(DateParse({}, context), 0);
    // A date with a zone ignores the context's five hours, while 12/25/1995 is local and gains
    // 18000000 ms. The form 1995-12-25 does not parse and so gives now, just as nonsense does.
    const struct {
        DateArgument arg;
        std::int64_t expected;
    } cases[] = {
        {A::String("Mon, 25 Dec 1995 13:30:00 GMT"), 819898200000},
        {A::String("12/25/1995"), 819849600000 + 18000000},
        {A::String("1995-12-25"), 1234567890123},
        {A::String("nonsense"), 1234567890123},
        {A::Integer(5), 5},
        {A::Double(-7.9), -7},
        {A::Double(1e16), 0},
        {A::Other(), 1234567890123},
    };
    for (const auto& c : cases) {
        // If the second argument were read, the pair would become a year and a month instead of
        // one moment.
        const DateArgument args[] = {c.arg, A::Integer(1)}; // only the first argument counts
        EXPECT_EQ(DateParse(args, context), c.expected) << c.arg.text;
    }
}

TEST(DateConstruction, CalledAsAFunctionGivesTheLocalTextOfNow) {
    const DateContext context{-kHour, FixedNow};
    // 23:31:30 UTC is 00:31:30 one hour east, so the date and weekday move on to Saturday the
    // 14th. The offset is written as +100, without a leading zero.
    EXPECT_EQ(DateCallText(context), "Sat Feb 14 00:31:30 GMT+100 2009");
}

} // namespace
} // namespace lumox::date
