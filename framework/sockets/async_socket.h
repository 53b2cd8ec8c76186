// A non-blocking Winsock socket whose network events arrive as calls of its notification members,
// on the thread that created it, through that thread's message loop (see SocketNotifier).
#pragma once

#include <winsock2.h>

namespace lumox::framework {

class AsyncSocket {
public:
    static constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    AsyncSocket() = default;
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;
    // Closes the socket; an event still queued for it is never delivered.
    virtual ~AsyncSocket();

    // A new IPv4 socket of `type` (SOCK_STREAM, SOCK_DGRAM) selecting `events`, bound to `port`
    // and `address` (null or empty: any). False (with WSAGetLastError set) when a step fails or
    // this object already has a socket.
    bool create(unsigned short port = 0, int type = SOCK_STREAM, long events = kAllEvents,
                const char* address = nullptr);
    bool bind(unsigned short port, const char* address = nullptr);
    // `host` is a dotted address or a name to resolve. On a non-blocking socket a false result
    // with WSAEWOULDBLOCK means the connection is in progress: onConnect reports the outcome.
    bool connect(const char* host, unsigned short port);
    bool listen(int backlog = 5);
    // Accepts a waiting connection into `into` (which must have no socket), which then selects the
    // same events as this socket. False with WSAEWOULDBLOCK when no connection waits.
    bool accept(AsyncSocket& into);
    // Selects the events whose notifications this object receives (0: none).
    bool asyncSelect(long events);
    // Closes the socket; the object can create another. Nothing happens without a socket.
    void close();

    SOCKET handle() const { return socket_; }
    long events() const { return events_; }
    static int lastError() { return WSAGetLastError(); }

    // The six notifications, with the event's Winsock error code (0 = success). An override may
    // close or delete this object.
    virtual void onAccept(int /*error*/) {}
    virtual void onClose(int /*error*/) {}
    virtual void onConnect(int /*error*/) {}
    virtual void onSend(int /*error*/) {}
    virtual void onReceive(int /*error*/) {}
    virtual void onOutOfBandData(int /*error*/) {}

private:
    friend class SocketNotifier;
    // Takes `socket` (closing it on failure) and selects `events` for it.
    bool attach(SOCKET socket, long events);
    // Called by the notifier: one event for this object's socket.
    void notify(long event, int error);
    // Called when the thread's notifier goes away before this object.
    void forget();

    SOCKET socket_ = INVALID_SOCKET;
    long events_ = kAllEvents;
    int slot_ = -1; // this socket's notification message, while it has a socket
};

} // namespace lumox::framework
