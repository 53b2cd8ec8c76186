#include "framework/sockets/async_socket.h"

#include "framework/sockets/socket_notifier.h"

#include <ws2tcpip.h>

#include <string_view>

namespace lumox::framework {

namespace {

// An IPv4 address: any when `host` is null or empty, a dotted address, or a name looked up.
bool Resolve(const char* host, unsigned short port, bool lookUp, sockaddr_in& address) {
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!host || !*host) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    const unsigned long dotted = inet_addr(host);
    if (dotted != INADDR_NONE || std::string_view(host) == "255.255.255.255") {
        address.sin_addr.s_addr = dotted;
        return true;
    }
    if (!lookUp) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0]) return false;
    address.sin_addr = *reinterpret_cast<const in_addr*>(entry->h_addr_list[0]);
    return true;
}

} // namespace

AsyncSocket::~AsyncSocket() { close(); }

bool AsyncSocket::create(unsigned short port, int type, long events, const char* address) {
    if (socket_ != INVALID_SOCKET) {
        WSASetLastError(WSAEISCONN);
        return false;
    }
    const SOCKET s = ::socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET || !attach(s, events)) return false;
    if (!bind(port, address)) {
        const int error = WSAGetLastError();
        close();
        WSASetLastError(error);
        return false;
    }
    return true;
}

bool AsyncSocket::bind(unsigned short port, const char* address) {
    sockaddr_in local;
    if (!Resolve(address, port, false, local)) return false;
    return ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool AsyncSocket::connect(const char* host, unsigned short port) {
    if (!host || !*host) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    sockaddr_in remote;
    if (!Resolve(host, port, true, remote)) return false;
    return ::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0;
}

bool AsyncSocket::listen(int backlog) { return ::listen(socket_, backlog) == 0; }

bool AsyncSocket::accept(AsyncSocket& into) {
    if (into.socket_ != INVALID_SOCKET) {
        WSASetLastError(WSAEISCONN);
        return false;
    }
    const SOCKET s = ::accept(socket_, nullptr, nullptr);
    return s != INVALID_SOCKET && into.attach(s, events_);
}

bool AsyncSocket::asyncSelect(long events) {
    SocketNotifier* notifier = SocketNotifier::current();
    if (socket_ == INVALID_SOCKET || slot_ < 0 || !notifier) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    if (!notifier->select(slot_, socket_, events)) return false;
    events_ = events;
    return true;
}

void AsyncSocket::close() {
    if (socket_ == INVALID_SOCKET) return;
    if (slot_ >= 0)
        if (SocketNotifier* notifier = SocketNotifier::current()) notifier->release(slot_, socket_);
    slot_ = -1;
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

bool AsyncSocket::attach(SOCKET socket, long events) {
    SocketNotifier* notifier = SocketNotifier::current();
    const int slot = notifier ? notifier->open(*this, socket, events) : -1;
    if (slot < 0) {
        const int error = notifier ? WSAGetLastError() : WSAENOBUFS;
        closesocket(socket);
        WSASetLastError(error);
        return false;
    }
    socket_ = socket;
    slot_ = slot;
    events_ = events;
    return true;
}

void AsyncSocket::forget() {
    slot_ = -1;
    close();
}

void AsyncSocket::notify(long event, int error) {
    switch (event) {
    case FD_READ: {
        // A read event queued before the bytes were read is stale: nothing is waiting any more.
        u_long waiting = 0;
        if (error == 0 && ioctlsocket(socket_, FIONREAD, &waiting) == 0 && waiting == 0) return;
        onReceive(error);
        break;
    }
    case FD_WRITE: onSend(error); break;
    case FD_OOB: onOutOfBandData(error); break;
    case FD_ACCEPT: onAccept(error); break;
    case FD_CONNECT: onConnect(error); break;
    case FD_CLOSE: onClose(error); break;
    default: break;
    }
}

} // namespace lumox::framework
