#include "hostlib/files/file_time.h"

#include <cmath>
#include <limits>

namespace lumox::files {
namespace {

constexpr std::int64_t kUnitsPerMs = 10000;
// The latest script date whose FILETIME still fits a signed 64-bit count.
constexpr std::int64_t kLatestMs = std::numeric_limits<std::int64_t>::max() / kUnitsPerMs - kFileTimeEpochOffsetMs;

} // namespace

std::int64_t MillisecondsOfFileTime(std::uint64_t fileTime) {
    const auto units = static_cast<std::int64_t>(fileTime & 0x7FFFFFFFFFFFFFFFull);
    // Floor division: the offset is a whole number of milliseconds, so only the units matter.
    return units / kUnitsPerMs - kFileTimeEpochOffsetMs;
}

std::optional<std::uint64_t> FileTimeOfMilliseconds(std::int64_t milliseconds) {
    if (milliseconds < -kFileTimeEpochOffsetMs || milliseconds > kLatestMs) return std::nullopt;
    return static_cast<std::uint64_t>(milliseconds + kFileTimeEpochOffsetMs) * kUnitsPerMs;
}

std::optional<std::uint64_t> FileTimeOfMilliseconds(double milliseconds) {
    if (!std::isfinite(milliseconds)) return std::nullopt;
    const double whole = std::trunc(milliseconds);
    // Range check in double first: the conversion to an integer is undefined outside its range.
    if (whole < static_cast<double>(-kFileTimeEpochOffsetMs) || whole > static_cast<double>(kLatestMs)) {
        return std::nullopt;
    }
    return FileTimeOfMilliseconds(static_cast<std::int64_t>(whole));
}

} // namespace lumox::files
