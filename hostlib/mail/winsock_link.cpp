#include "hostlib/mail/winsock_link.h"

#include <winsock2.h>

#include <atomic>
#include <algorithm>
#include <climits>
#include <cstring>

namespace lumox::mail {
namespace {

std::atomic<std::uint32_t> timeoutMs{60000};

std::string SystemMessage(int code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "socket error " + std::to_string(code) : message;
}

} // namespace

std::uint32_t MailTimeoutMs() { return timeoutMs; }
void SetMailTimeoutMs(std::uint32_t ms) { timeoutMs = ms; }

WinsockLink::~WinsockLink() { close(); }

void WinsockLink::close() {
    if (socket_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(socket_));
    socket_ = INVALID_SOCKET;
}

void WinsockLink::noteError(int code) { error_ = SystemMessage(code); }

bool WinsockLink::connect(const std::string& server, unsigned short port) {
    close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = inet_addr(server.c_str());
    if (address.sin_addr.s_addr == INADDR_NONE) {
        const hostent* host = gethostbyname(server.c_str());
        if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list[0] == nullptr) {
            noteError(WSAGetLastError());
            return false;
        }
        std::memcpy(&address.sin_addr, host->h_addr_list[0], sizeof address.sin_addr);
    }
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        noteError(WSAGetLastError());
        return false;
    }
    const DWORD timeout = MailTimeoutMs();
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    if (!connectWithin(s, address, timeout)) {
        closesocket(s);
        return false;
    }
    socket_ = s;
    return true;
}

// A connection attempt bounded by the time-out: non-blocking connect, then select.
bool WinsockLink::connectWithin(std::uintptr_t handle, const sockaddr_in& address, std::uint32_t ms) {
    const SOCKET s = static_cast<SOCKET>(handle);
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        noteError(WSAGetLastError());
        return false;
    }
    if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            noteError(error);
            return false;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval limit{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
        const int ready = select(0, nullptr, &writable, &failed, &limit);
        if (ready == 0) {
            noteError(WSAETIMEDOUT);
            return false;
        }
        int socketError = 0;
        int length = sizeof socketError;
        if (ready < 0 || getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&socketError), &length) != 0 ||
            socketError != 0 || FD_ISSET(s, &failed)) {
            noteError(ready < 0 ? WSAGetLastError() : (socketError != 0 ? socketError : WSAECONNREFUSED));
            return false;
        }
    }
    u_long blocking = 0;
    if (ioctlsocket(s, FIONBIO, &blocking) != 0) {
        noteError(WSAGetLastError());
        return false;
    }
    return true;
}

bool WinsockLink::sendAll(std::string_view bytes) {
    if (socket_ == INVALID_SOCKET) {
        noteError(WSAENOTCONN);
        return false;
    }
    while (!bytes.empty()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX / 2));
        const int sent = ::send(static_cast<SOCKET>(socket_), bytes.data(), chunk, 0);
        if (sent <= 0) {
            noteError(WSAGetLastError());
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::optional<std::size_t> WinsockLink::receive(char* buffer, std::size_t capacity) {
    if (socket_ == INVALID_SOCKET) {
        noteError(WSAENOTCONN);
        return std::nullopt;
    }
    const int got = ::recv(static_cast<SOCKET>(socket_), buffer, static_cast<int>(std::min<std::size_t>(capacity, INT_MAX)), 0);
    if (got < 0) {
        noteError(WSAGetLastError());
        return std::nullopt;
    }
    return static_cast<std::size_t>(got);
}

std::string LocalHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return name;
    const hostent* host = gethostbyname("localhost");
    if (host != nullptr && host->h_addrtype == AF_INET && host->h_addr_list[0] != nullptr) {
        in_addr address;
        std::memcpy(&address, host->h_addr_list[0], sizeof address);
        return inet_ntoa(address);
    }
    return "127.0.0.1";
}

} // namespace lumox::mail
