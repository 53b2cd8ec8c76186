// OLE dates against time values, both ways, on each side of 1899-12-30.
#include "hostlib/com/ole_date.h"

#include <gtest/gtest.h>

namespace lumox {
namespace {

TEST(OleDateTest, DaysAndTimesOfDayMatchTimeValuesBothWays) {
    constexpr double kHour = 3600000.0;
    constexpr double kEpoch = -2209161600000.0;
    const struct {
        double date;
        double timeValue;
    } cases[] = {
        {0.0, kEpoch},
        {25569.0, 0.0},                   // 1970-01-01
        {1.5, kEpoch + 36 * kHour},
        {-1.0, kEpoch - 24 * kHour},
        {-1.25, kEpoch - 18 * kHour},     // 1899-12-29 06:00: the fraction counts forward
        {-2.75, kEpoch - 30 * kHour},     // 1899-12-28 18:00
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TimeValueFromOleDate(c.date), c.timeValue) << c.date;
        EXPECT_DOUBLE_EQ(OleDateFromTimeValue(c.timeValue), c.date) << c.date;
    }
    // A fraction on day zero's negative side means the same time on day zero.
    EXPECT_DOUBLE_EQ(TimeValueFromOleDate(-0.25), kEpoch + 6 * kHour);
    // Times of day that are no exact binary fraction of a day come back to the same millisecond.
    for (const double timeValue : {978404645000.0, 978404645001.0, -2209161599999.0, 1e12 + 123.0}) {
        EXPECT_EQ(TimeValueFromOleDate(OleDateFromTimeValue(timeValue)), timeValue) << timeValue;
    }
}

} // namespace
} // namespace lumox
