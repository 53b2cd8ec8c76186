#include "hostlib/net/ftp_greeting_probe.h"

#include "hostlib/net/winsock_session.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace lumox {
namespace {

class OwnedSocket {
public:
    explicit OwnedSocket(SOCKET s) : s_(s) {}
    ~OwnedSocket() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

// Milliseconds left of `ms` since `start`.
DWORD Left(DWORD start, DWORD ms) {
    const DWORD spent = GetTickCount() - start;
    return spent >= ms ? 0 : ms - spent;
}

// Waits until the socket is writable (or readable); false on time-out or error.
bool WaitFor(SOCKET s, bool writable, DWORD ms) {
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    FD_SET(s, &failed);
    timeval wait{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
    const int n = select(0, writable ? nullptr : &ready, writable ? &ready : nullptr, &failed, &wait);
    return n > 0 && FD_ISSET(s, &ready) && !FD_ISSET(s, &failed);
}

} // namespace

FtpGreeting AwaitFtpGreeting(const std::string& host, unsigned short port, DWORD ms) {
    const DWORD start = GetTickCount();
    const WinsockSession winsock;
    if (!winsock.started()) return FtpGreeting::Unreachable;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr)
        return FtpGreeting::Unreachable;
    const OwnedSocket s(socket(found->ai_family, found->ai_socktype, found->ai_protocol));
    u_long nonBlocking = 1;
    const bool started = s.get() != INVALID_SOCKET && ioctlsocket(s.get(), FIONBIO, &nonBlocking) == 0 &&
                         (connect(s.get(), found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0 ||
                          WSAGetLastError() == WSAEWOULDBLOCK);
    freeaddrinfo(found);
    if (!started || !WaitFor(s.get(), true, Left(start, ms))) return FtpGreeting::Unreachable;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 || error != 0)
        return FtpGreeting::Unreachable;
    return WaitFor(s.get(), false, Left(start, ms)) ? FtpGreeting::Arrived : FtpGreeting::Silent;
}

} // namespace lumox
