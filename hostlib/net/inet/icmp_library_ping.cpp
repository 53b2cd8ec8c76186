// Echoes through IcmpSendEcho: 32 bytes of 0xAA each, the reply buffer large enough for the reply
// structure, the echoed data and an ICMP error's 8 bytes.
#include "hostlib/net/inet/icmp_library.h"
#include "hostlib/net/inet/pinger.h"

#include <array>
#include <vector>

namespace lumox {

std::int64_t PingThroughIcmpLibrary(const IcmpLibrary& icmp, const PingTarget& target, unsigned timeoutMs,
                                    const PingReport& report) {
    const HANDLE handle = icmp.create();
    if (handle == INVALID_HANDLE_VALUE) {
        report(kPingFailed, 0, Line("Cannot open the ICMP service (error %lu)", GetLastError()));
        return 0;
    }
    std::array<unsigned char, 32> data;
    data.fill(0xAA);
    std::vector<unsigned char> buffer(sizeof(ICMP_ECHO_REPLY) + data.size() + 8);
    std::int64_t replies = 0;
    for (std::int64_t i = 0; i < target.count; ++i) {
        const DWORD got = icmp.send(handle, target.address.s_addr, data.data(), static_cast<WORD>(data.size()),
                                    nullptr, buffer.data(), static_cast<DWORD>(buffer.size()), timeoutMs);
        const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(buffer.data());
        bool goOn;
        if (got > 0 && reply->Status == IP_SUCCESS) {
            ++replies;
            const auto* from = reinterpret_cast<const unsigned char*>(&reply->Address);
            const int time = static_cast<int>(reply->RoundTripTime);
            goOn = report(kPingReply, time,
                          Line("Reply from %d.%d.%d.%d: bytes=%d time=%dms TTL=%d", from[0], from[1], from[2],
                               from[3], reply->DataSize, time, reply->Options.Ttl));
        } else {
            goOn = report(kPingUnreachable, 0, "Destination host unreachable");
        }
        if (!goOn) break;
    }
    icmp.close(handle);
    return replies;
}

} // namespace lumox
