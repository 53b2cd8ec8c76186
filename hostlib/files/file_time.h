// File times as scripts see them: integers of milliseconds since 1970-01-01 00:00 UTC. Windows
// keeps them as FILETIME, 100-nanosecond units since 1601-01-01.
#pragma once

#include <cstdint>
#include <optional>

namespace lumox::files {

// Milliseconds from 1601-01-01 to 1970-01-01.
inline constexpr std::int64_t kFileTimeEpochOffsetMs = 11644473600000;

// A FILETIME as milliseconds since 1970, rounded down (a time before 1970 stays before it).
// A value above the signed 64-bit range (which Windows never writes) reads as its low 63 bits.
std::int64_t MillisecondsOfFileTime(std::uint64_t fileTime);

// The FILETIME of a script date; none for NaN, an infinity, a date before 1601-01-01, or one so
// late that its count of 100 ns units leaves the signed 64-bit range. A fraction of a
// millisecond is dropped.
std::optional<std::uint64_t> FileTimeOfMilliseconds(double milliseconds);
std::optional<std::uint64_t> FileTimeOfMilliseconds(std::int64_t milliseconds);

} // namespace lumox::files
