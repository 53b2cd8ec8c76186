#include "engine/builtins/date/system_time.h"

#include "engine/builtins/date/date_context.h"
#include "engine/builtins/date/date_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace lumox::date {
namespace {

TEST(SystemTime, TheClockIsNowInWholeMilliseconds) {
    const double before = static_cast<double>(std::time(nullptr)) * 1000;
    const double now = CurrentTimeValue();
    const double after = static_cast<double>(std::time(nullptr)) * 1000;
    EXPECT_EQ(now, std::floor(now));
    EXPECT_GE(now, before - 1000);
    EXPECT_LE(now, after + 1000);
}

TEST(SystemTime, TheAdjustmentIsAPlausibleZone) {
    const double tza = SystemTimeZoneAdjustment();
    EXPECT_EQ(std::fmod(tza, 60000.0), 0.0);
    EXPECT_LE(std::fabs(tza), 14 * 3600000.0);
    EXPECT_EQ(SystemDateContext().tza, tza);
}

#ifdef _WIN32
// The harness may run this program a second time with the zone it names in LUMOX_EXPECT_TZA.
TEST(SystemTime, TheAdjustmentFollowsTheSystemZone) {
    const char* expected = std::getenv("LUMOX_EXPECT_TZA");
    if (expected == nullptr) {
        GTEST_SKIP() << "LUMOX_EXPECT_TZA is not set";
    }
    EXPECT_EQ(SystemTimeZoneAdjustment(), std::strtod(expected, nullptr));
}
#else
// Sets TZ for the lifetime of the object, restoring the previous value afterwards.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Zones without daylight time give one answer all year round.
TEST(SystemTime, TheAdjustmentFollowsTZ) {
    const struct {
        const char* zone;
        double tza;
    } cases[] = {
        {"UTC", 0},
        {"Asia/Kolkata", -19800000},     // UTC+5:30
        {"Asia/Kathmandu", -20700000},   // UTC+5:45
        {"Pacific/Kiritimati", -50400000}, // UTC+14
        {"XXX-1", -3600000},             // POSIX form: one hour east
        {"XXX+3:30", 12600000},          // three and a half hours west
    };
    for (const auto& c : cases) {
        ScopedZone zone(c.zone);
        EXPECT_EQ(SystemTimeZoneAdjustment(), c.tza) << c.zone;
    }
}

// From the C library's zone to what scripts see: local fields and texts move with TZ, UTC ones
// and the time value do not.
TEST(SystemTime, DatesSeenInTwoZones) {
    const struct {
        const char* zone;
        std::int64_t hours, minutes, date, offset;
        const char* text;
    } cases[] = {
        {"XXX-1", 1, 0, 1, -60, "Thu Jan 01 01:00:00 GMT+100 1970"},
        {"Asia/Kolkata", 5, 30, 1, -330, "Thu Jan 01 05:30:00 GMT+530 1970"},
        {"XXX+5", 19, 0, 31, 300, "Wed Dec 31 19:00:00 GMT-500 1969"},
    };
    for (const auto& c : cases) {
        ScopedZone zone(c.zone);
        const DateContext context = SystemDateContext(); // as an engine takes it when created
        double t = 0;
        const auto get = [&](DateMethod method) { return InvokeDateMethod(method, t, {}, context).integer; };
        EXPECT_EQ(get(DateMethod::GetHours), c.hours) << c.zone;
        EXPECT_EQ(get(DateMethod::GetMinutes), c.minutes) << c.zone;
        EXPECT_EQ(get(DateMethod::GetDate), c.date) << c.zone;
        EXPECT_EQ(get(DateMethod::GetTimezoneOffset), c.offset) << c.zone;
        EXPECT_EQ(get(DateMethod::GetUTCHours), 0) << c.zone;
        EXPECT_EQ(get(DateMethod::GetUTCDate), 1) << c.zone;
        EXPECT_EQ(get(DateMethod::GetTime), 0) << c.zone;
        EXPECT_EQ(InvokeDateMethod(DateMethod::ToString, t, {}, context).text, c.text) << c.zone;
        EXPECT_EQ(InvokeDateMethod(DateMethod::ToGMTString, t, {}, context).text, "Thu, 01 Jan 1970 00:00:00 GMT");
    }
}

// A zone with daylight time: the offset of this moment, standard or daylight.
TEST(SystemTime, DaylightTimeIsTakenWhenInEffectNow) {
    for (const char* name : {"America/New_York", "EST5EDT"}) {
        ScopedZone zone(name);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ASSERT_NE(localtime_r(&now, &local), nullptr);
        const double expected = local.tm_isdst > 0 ? 4 * 3600000.0 : 5 * 3600000.0;
        EXPECT_EQ(SystemTimeZoneAdjustment(), expected) << name;
    }
}
#endif

} // namespace
} // namespace lumox::date
