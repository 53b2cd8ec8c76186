#include "hostlib/net/inet/dns_over_tcp.h"

#include "hostlib/net/inet/stopwatch.h"

#include <windows.h>

namespace lumox {
namespace {

class Connection {
public:
    explicit Connection(unsigned timeoutMs) : s_(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)), timeoutMs_(timeoutMs) {}
    ~Connection() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A non-blocking connect awaited for the time left; the socket stays non-blocking, every
    // later transfer waits for readiness first.
    bool connect(in_addr server, std::uint16_t port) {
        if (s_ == INVALID_SOCKET) return false;
        const DWORD timeout = timeoutMs_;
        setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        setsockopt(s_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        u_long nonBlocking = 1;
        if (ioctlsocket(s_, FIONBIO, &nonBlocking) != 0) return false;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr = server;
        if (::connect(s_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
        if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_SET(s_, &writable);
        FD_ZERO(&failed);
        FD_SET(s_, &failed);
        timeval wait = left();
        if (select(0, nullptr, &writable, &failed, &wait) <= 0) return false;
        return FD_ISSET(s_, &writable) && !FD_ISSET(s_, &failed);
    }

    bool sendAll(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            if (!await(false)) return false;
            const int sent = send(s_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
            if (sent == SOCKET_ERROR) {
                if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
                return false;
            }
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Exactly bytes.size() bytes; false on close, error or time-out.
    bool receiveAll(std::span<std::uint8_t> bytes) {
        while (!bytes.empty()) {
            if (!await(true)) return false;
            const int got = recv(s_, reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
            if (got == 0) return false;
            if (got == SOCKET_ERROR) {
                if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
                return false;
            }
            bytes = bytes.subspan(static_cast<std::size_t>(got));
        }
        return true;
    }

private:
    timeval left() const {
        const unsigned elapsed = start_.elapsedMs();
        const unsigned rest = elapsed >= timeoutMs_ ? 0 : timeoutMs_ - elapsed;
        return timeval{static_cast<long>(rest / 1000), static_cast<long>(rest % 1000) * 1000};
    }
    bool await(bool forReading) {
        if (start_.elapsedMs() >= timeoutMs_) return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s_, &set);
        timeval wait = left();
        return select(0, forReading ? &set : nullptr, forReading ? nullptr : &set, nullptr, &wait) > 0;
    }

    SOCKET s_;
    Stopwatch start_;
    unsigned timeoutMs_;
};

} // namespace

std::optional<std::vector<std::uint8_t>> ExchangeDnsOverTcp(in_addr server, std::uint16_t port,
                                                            std::span<const std::uint8_t> query, unsigned timeoutMs) {
    if (query.size() > 0xFFFF) return std::nullopt;
    Connection connection(timeoutMs);
    if (!connection.connect(server, port)) return std::nullopt;
    std::vector<std::uint8_t> framed{static_cast<std::uint8_t>(query.size() >> 8),
                                     static_cast<std::uint8_t>(query.size())};
    framed.insert(framed.end(), query.begin(), query.end());
    if (!connection.sendAll(framed)) return std::nullopt;
    std::uint8_t prefix[2];
    if (!connection.receiveAll(prefix)) return std::nullopt;
    // At most 65535 bytes, whatever the peer then sends.
    std::vector<std::uint8_t> reply(static_cast<std::size_t>(prefix[0] << 8 | prefix[1]));
    if (!connection.receiveAll(reply)) return std::nullopt;
    return reply;
}

} // namespace lumox
