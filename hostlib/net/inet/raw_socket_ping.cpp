// Echoes through a raw ICMP socket. Its receiver sees every ICMP packet of the machine, its own
// requests among them, so it reads until the reply to this echo arrives or the echo's time is
// over: the wait is bounded in total, whatever else arrives.
#include "hostlib/net/inet/pinger.h"
#include "hostlib/net/inet/stopwatch.h"
#include "hostlib/net/wire/icmp_echo.h"

#include <windows.h>

#include <array>

namespace lumox {

namespace {

enum class Wait { Reply, TimedOut, Failed };

// Reads datagrams until the reply to `sequence` arrives or `timeoutMs` since the send are over.
Wait AwaitReply(SOCKET s, std::uint16_t identifier, std::uint16_t sequence, const Stopwatch& sent, unsigned timeoutMs,
                net::EchoReply& reply, sockaddr_in& from) {
    std::array<std::uint8_t, 1500> buffer;
    while (true) {
        const unsigned elapsed = sent.elapsedMs();
        if (elapsed >= timeoutMs) return Wait::TimedOut;
        const unsigned left = timeoutMs - elapsed;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready == 0) return Wait::TimedOut;
        if (ready < 0) return Wait::Failed;
        int fromLength = sizeof from;
        const int got = recvfrom(s, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAETIMEDOUT) return Wait::TimedOut;
            if (WSAGetLastError() == WSAEMSGSIZE) continue;  // larger than any echo reply of ours
            return Wait::Failed;
        }
        const auto read = net::ReadEchoReply({buffer.data(), static_cast<std::size_t>(got)}, identifier);
        if (read && read->sequence == sequence) {
            reply = *read;
            return Wait::Reply;
        }
    }
}

} // namespace

std::int64_t PingThroughRawSocket(const PingTarget& target, unsigned timeoutMs, const PingReport& report) {
    const SOCKET s = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (s == INVALID_SOCKET) {
        report(kPingFailed, 0, Line("Socket error %d", WSAGetLastError()));
        return 0;
    }
    const DWORD timeout = timeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);

    std::int64_t replies = 0;
    if (report(kPingHeader, 0,
               Line("Pinging %s [%s]: with %d bytes of data:\n\n", target.host.c_str(), inet_ntoa(target.address),
                    static_cast<int>(net::kEchoDataBytes)))) {
        const auto identifier = static_cast<std::uint16_t>(GetCurrentProcessId());
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = target.address;
        for (std::int64_t i = 0; i < target.count; ++i) {
            const auto sequence = static_cast<std::uint16_t>(i);
            const Stopwatch sent;
            const auto packet = net::BuildEchoRequest(identifier, sequence, GetTickCount());
            bool goOn;
            if (sendto(s, reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), 0,
                       reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR) {
                const int error = WSAGetLastError();
                if (error == WSAEHOSTUNREACH || error == WSAENETUNREACH) {
                    goOn = report(kPingUnreachable, 0, "Destination host unreachable");
                } else {
                    report(kPingFailed, 0, Line("Socket error %d", error));
                    break;
                }
            } else {
                net::EchoReply reply{};
                sockaddr_in from{};
                const Wait wait = AwaitReply(s, identifier, sequence, sent, timeoutMs, reply, from);
                if (wait == Wait::Reply) {
                    ++replies;
                    const int time = static_cast<int>(sent.elapsedMs());
                    goOn = report(kPingReply, time,
                                  Line("Reply from %s: bytes=%d time=%dms TTL=%d icmp_seq=%u", inet_ntoa(from.sin_addr),
                                       static_cast<int>(reply.dataBytes), time, reply.ttl, reply.sequence));
                } else if (wait == Wait::TimedOut) {
                    goOn = report(kPingTimedOut, 1000, "Request timed out");
                } else {
                    report(kPingFailed, 0, Line("Socket error %d", WSAGetLastError()));
                    break;
                }
            }
            if (!goOn) break;
        }
    }
    closesocket(s);
    return replies;
}

} // namespace lumox
