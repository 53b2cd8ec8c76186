/*
 * Checks the zone number and both date texts against tables of inputs and expected results. Time
 * values and adjustments are literals, so neither the machine's clock nor its zone plays a part.
 * Adjustments are UTC minus local time, hence negative for zones east of UTC.
 */
#include "engine/builtins/date/date_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumox::date {
namespace {

constexpr double kHour = 3600000;
constexpr double kMinute = 60000;

// The rows with odd minutes show hours and minutes keeping a common sign, and a zone of under an
// hour giving minutes alone.
TEST(DateText, ZoneNumbers) {
    const struct {
        double tza;
        std::int64_t zone;
    } cases[] = {
        {0, 0},                       // UTC
        {-kHour, 100},                // UTC+1
        {5 * kHour, -500},            // UTC-5
        {-(5 * kHour + 30 * kMinute), 530},
        {3 * kHour + 30 * kMinute, -330},
        {-(5 * kHour + 45 * kMinute), 545},
        {-14 * kHour, 1400},
        {-30 * kMinute, 30},
        {30 * kMinute, -30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoneNumber(c.tza), c.zone) << c.tza;
    }
}

// Besides plain zones, the rows cover an adjustment that moves the date from year 1 back into year
// 0, and both ends of the time range, where local time steps one hour beyond the limit.
TEST(DateText, LocalTimeTexts) {
    const struct {
        double t, tza;
        const char* text;
    } cases[] = {
        {0, -kHour, "Thu Jan 01 01:00:00 GMT+100 1970"},
        {0, 0, "Thu Jan 01 00:00:00 GMT+000 1970"},
        {0, 5 * kHour, "Wed Dec 31 19:00:00 GMT-500 1969"},
        {0, -(5 * kHour + 30 * kMinute), "Thu Jan 01 05:30:00 GMT+530 1970"},
        {0, 3 * kHour + 30 * kMinute, "Wed Dec 31 20:30:00 GMT-330 1969"},
        {0, -30 * kMinute, "Thu Jan 01 00:30:00 GMT+030 1970"},
        {0, 30 * kMinute, "Wed Dec 31 23:30:00 GMT-030 1969"},
        {0, -14 * kHour, "Thu Jan 01 14:00:00 GMT+1400 1970"},
        {819898200000, 0, "Mon Dec 25 13:30:00 GMT+000 1995"},
        {-62135596800000, 0, "Mon Jan 01 00:00:00 GMT+000 0001"},
        {-62167219200000, 0, "Sat Jan 01 00:00:00 GMT+000 0001 B.C."}, // year 0
        {-62135596800000, kHour, "Sun Dec 31 23:00:00 GMT-100 0001 B.C."},
        {8.64e15, -kHour, "Sat Sep 13 01:00:00 GMT+100 275760"},
        {-8.64e15, kHour, "Mon Apr 19 23:00:00 GMT-100 271822 B.C."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalTimeText(c.t, c.tza), c.text) << c.t << " " << c.tza;
    }
}

// -1 is one millisecond before 1970 and must print as 23:59:59 of the previous day, which needs
// rounding down, not toward zero.
TEST(DateText, UtcTexts) {
    const struct {
        double t;
        const char* text;
    } cases[] = {
        {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
        {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
        {819898200000, "Mon, 25 Dec 1995 13:30:00 GMT"},
        {951782400000 + 9 * kHour + 5 * kMinute + 7000, "Tue, 29 Feb 2000 09:05:07 GMT"},
        {-62135596800000, "Mon, 01 Jan 0001 00:00:00 GMT"},
        {-62167219200000, "Sat, 01 Jan 0001 00:00:00 GMT B.C."},
        {8.64e15, "Sat, 13 Sep 275760 00:00:00 GMT"},
        {-8.64e15, "Tue, 20 Apr 271822 00:00:00 GMT B.C."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcTimeText(c.t), c.text) << c.t;
    }
}

// 1e16 is finite but beyond the limit of 8.64e15, so it tests the range check apart from NaN.
TEST(DateText, InvalidTimeValuesPrintNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LocalTimeText(nan, 0), "NaN");
    EXPECT_EQ(LocalTimeText(1e16, 0), "NaN");
    EXPECT_EQ(UtcTimeText(nan), "NaN");
    EXPECT_EQ(UtcTimeText(-1e16), "NaN");
}

} // namespace
} // namespace lumox::date
