// The two ways ping sends its echoes: through ICMP.DLL, and through a raw ICMP socket where that
// library is missing. Each reports its progress line by line (the onPinging code, time and text)
// and gives the number of replies; a report that answers false stops it at once.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <string>

namespace lumox {

class IcmpLibrary;

using PingReport = std::function<bool(int code, int time, const std::string& text)>;

struct PingTarget {
    std::string host;  // as the script gave it
    in_addr address;
    std::int64_t count;
};

enum PingCode { kPingTimedOut = 0, kPingUnreachable = 1, kPingFailed = 2, kPingHeader = 3, kPingReply = 4 };

std::int64_t PingThroughIcmpLibrary(const IcmpLibrary& icmp, const PingTarget& target, unsigned timeoutMs,
                                    const PingReport& report);
std::int64_t PingThroughRawSocket(const PingTarget& target, unsigned timeoutMs, const PingReport& report);

// printf into a string, for the report lines.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace lumox
