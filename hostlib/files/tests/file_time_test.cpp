// FILETIME and script dates: exact round trips, the dates before 1970 and the ranges a FILETIME
// cannot hold.
#include "hostlib/files/file_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumox::files {
namespace {

// Checks the conversions between FILETIME counts, 100 ns ticks from 1601, and script milliseconds
// from 1970, against fixed pairs and at the edges of the range. The constant is the distance
// between the two epochs in ticks: 11644473600000 ms * 10000.
constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ull;

TEST(FileTimeTest, ConvertsBothWays) {
    struct Case {
        std::int64_t ms;
        std::uint64_t fileTime;
    };
    const Case cases[] = {
        {0, kUnixEpochFileTime},
        {1, kUnixEpochFileTime + 10000},
        {1767225600123, kUnixEpochFileTime + 17672256001230000ull},  // 2026-01-01 00:00:00.123
        {-1, kUnixEpochFileTime - 10000},                          // just before 1970
        {-11644473600000, 0},                                       // 1601-01-01
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileTimeOfMilliseconds(c.ms), c.fileTime) << c.ms;
        // The double overload has to agree with the integer one. The values lie well below 2^53,
        // so the cast loses nothing.
        EXPECT_EQ(FileTimeOfMilliseconds(double(c.ms)), c.fileTime) << c.ms;
        EXPECT_EQ(MillisecondsOfFileTime(c.fileTime), c.ms) << c.ms;
    }
}

TEST(FileTimeTest, ReadingRoundsDownToTheMillisecond) {
    EXPECT_EQ(MillisecondsOfFileTime(kUnixEpochFileTime + 9999), 0);
    // One tick before 1970 is -1 / 10000, which C++ division would truncate to 0; rounding down
    // gives -1.
    EXPECT_EQ(MillisecondsOfFileTime(kUnixEpochFileTime - 1), -1) << "before 1970 too";
    EXPECT_EQ(FileTimeOfMilliseconds(1.9), kUnixEpochFileTime + 10000) << "a fraction is dropped";
    EXPECT_EQ(FileTimeOfMilliseconds(-1.9), kUnixEpochFileTime - 10000);
}

TEST(FileTimeTest, RefusesWhatAFileTimeCannotHold) {
    // The last millisecond whose tick count still fits a signed 64-bit integer: 922337203685477 -
    // 11644473600000 = 910692730085477. One more is refused below.
    constexpr std::int64_t latest = std::numeric_limits<std::int64_t>::max() / 10000 - 11644473600000;
    EXPECT_TRUE(FileTimeOfMilliseconds(latest).has_value());
    const double refused[] = {std::nan(""), INFINITY, -INFINITY, -11644473600001.0, double(latest) + 1, 1e300};
    for (const double ms : refused) EXPECT_FALSE(FileTimeOfMilliseconds(ms).has_value()) << ms;
    const std::int64_t refusedIntegers[] = {-11644473600001, latest + 1, std::numeric_limits<std::int64_t>::max(),
                                            std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t ms : refusedIntegers) EXPECT_FALSE(FileTimeOfMilliseconds(ms).has_value()) << ms;
}

} // namespace
} // namespace lumox::files
