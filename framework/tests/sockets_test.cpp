// AsyncSocket on 127.0.0.1 (inside the test session's private network namespace): the connection
// life cycle, refused connects, stale events of a closed socket, and released handles.
#include "framework/sockets/async_socket.h"

#include "framework/tests/handle_counts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using lumox::framework::AsyncSocket;

namespace {

enum Event { Accept, Close, Connect, Send, Receive, OutOfBand };

struct Recorder : AsyncSocket {
    std::vector<std::pair<Event, int>> seen;
    std::function<void(Recorder&)> receiving;

    void onAccept(int e) override { seen.push_back({Accept, e}); }
    void onClose(int e) override { seen.push_back({Close, e}); }
    void onConnect(int e) override { seen.push_back({Connect, e}); }
    void onSend(int e) override { seen.push_back({Send, e}); }
    void onReceive(int e) override {
        seen.push_back({Receive, e});
        if (receiving) receiving(*this);
    }
    void onOutOfBandData(int e) override { seen.push_back({OutOfBand, e}); }

    int count(Event kind) const {
        int n = 0;
        for (const auto& [k, e] : seen) n += k == kind;
        return n;
    }
    int errorOf(Event kind) const {
        for (const auto& [k, e] : seen)
            if (k == kind) return e;
        return -1;
    }
};

// Dispatches the thread's messages until `done` holds or `ms` milliseconds have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

unsigned short PortOf(const AsyncSocket& s) {
    sockaddr_in address{};
    int length = sizeof address;
    getsockname(s.handle(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

class SocketsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    }
    static void TearDownTestSuite() { WSACleanup(); }
};

TEST_F(SocketsTest, ConnectionLifeCycle) {
    Recorder listener, client, server;
    ASSERT_TRUE(listener.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "127.0.0.1"));
    ASSERT_TRUE(listener.listen());
    ASSERT_TRUE(client.create());
    EXPECT_FALSE(client.connect("127.0.0.1", PortOf(listener)));
    EXPECT_EQ(AsyncSocket::lastError(), WSAEWOULDBLOCK);

    ASSERT_TRUE(PumpUntil([&] { return listener.count(Accept) && client.count(Connect); }));
    EXPECT_EQ(client.errorOf(Connect), 0);
    ASSERT_TRUE(listener.accept(server));
    EXPECT_EQ(server.events(), AsyncSocket::kAllEvents);
    Recorder second;
    EXPECT_FALSE(listener.accept(second));
    EXPECT_EQ(AsyncSocket::lastError(), WSAEWOULDBLOCK);
    EXPECT_EQ(second.handle(), INVALID_SOCKET);

    // Ten bytes read one at a time: one receive notification each, in order.
    std::string received;
    server.receiving = [&](Recorder& s) {
        char c;
        if (recv(s.handle(), &c, 1, 0) == 1) received += c;
    };
    ASSERT_EQ(send(client.handle(), "0123456789", 10, 0), 10);
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 10; }));
    EXPECT_EQ(received, "0123456789");
    PumpFor(200);
    EXPECT_EQ(server.count(Receive), 10); // none for the read events that came after the last byte
    EXPECT_TRUE(PumpUntil([&] { return client.count(Send) && server.count(Send); }));

    client.close();
    ASSERT_TRUE(PumpUntil([&] { return server.count(Close); }));
    EXPECT_EQ(server.errorOf(Close), 0);
}

TEST_F(SocketsTest, ConnectToAClosedPortReportsRefused) {
    Recorder probe, client;
    ASSERT_TRUE(probe.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "127.0.0.1"));
    const unsigned short port = PortOf(probe);
    probe.close(); // bound once, never listening: nothing answers on that port
    ASSERT_TRUE(client.create());
    EXPECT_FALSE(client.connect("127.0.0.1", port));
    ASSERT_TRUE(PumpUntil([&] { return client.count(Connect) || client.count(Close); }));
    EXPECT_EQ(client.errorOf(Connect), WSAECONNREFUSED);
}

TEST_F(SocketsTest, ArgumentsAndNamesFailCleanly) {
    Recorder s;
    EXPECT_FALSE(s.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "not an address"));
    EXPECT_EQ(s.handle(), INVALID_SOCKET);
    ASSERT_TRUE(s.create());
    EXPECT_FALSE(s.create()); // one socket per object
    EXPECT_FALSE(s.connect("", 80));
    EXPECT_FALSE(s.connect("nosuch.invalid", 80));
    EXPECT_NE(AsyncSocket::lastError(), 0);
    EXPECT_NE(s.handle(), INVALID_SOCKET); // a failed connect leaves the socket
}

TEST_F(SocketsTest, StaleEventOfAClosedSocketNeverReachesItsSuccessor) {
    Recorder listener, client, server;
    ASSERT_TRUE(listener.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "127.0.0.1"));
    ASSERT_TRUE(listener.listen());
    ASSERT_TRUE(client.create());
    client.connect("127.0.0.1", PortOf(listener));
    ASSERT_TRUE(PumpUntil([&] { return listener.count(Accept) > 0; }));
    ASSERT_TRUE(listener.accept(server));
    PumpFor(100);

    // The peer's close arrives and its event is queued (a queued read event would find no bytes
    // waiting and be dropped anyway); the socket closes before the queue is read,
    // and the next socket may get the same handle at once.
    shutdown(client.handle(), SD_SEND);
    Sleep(200);
    const SOCKET old = server.handle();
    server.close();
    // Lower free handles are taken by plain sockets until the next one is the old handle.
    std::vector<SOCKET> plain;
    while (plain.size() < 64) {
        const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s == old || s == INVALID_SOCKET) {
            if (s != INVALID_SOCKET) closesocket(s);
            break;
        }
        plain.push_back(s);
    }
    Recorder successor;
    ASSERT_TRUE(successor.create());
    const bool reused = successor.handle() == old;
    PumpFor(300);
    EXPECT_EQ(successor.count(Receive), 0) << (reused ? "same handle" : "another handle");
    EXPECT_EQ(successor.count(Close), 0) << (reused ? "same handle" : "another handle");
    for (const SOCKET s : plain) closesocket(s);
    EXPECT_TRUE(server.seen.empty() || server.seen.back().first != Receive);
}

TEST_F(SocketsTest, AHandlerMayDeleteItsOwnSocket) {
    Recorder listener;
    ASSERT_TRUE(listener.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "127.0.0.1"));
    ASSERT_TRUE(listener.listen());
    bool deleted = false;
    struct SelfDeleting : Recorder {
        bool* deleted;
        void onConnect(int) override {
            *deleted = true;
            delete this;
        }
    };
    auto* self = new SelfDeleting;
    self->deleted = &deleted;
    ASSERT_TRUE(self->create());
    self->connect("127.0.0.1", PortOf(listener));
    ASSERT_TRUE(PumpUntil([&] { return deleted; }));
    PumpFor(200); // its later events (writable) are dropped
}

// A thread's sockets and its notification window are released when they close and it ends.
TEST_F(SocketsTest, SocketsAndTheNotificationWindowAreReleased) {
    auto session = [] {
        std::thread([] {
            Recorder listener, client, server;
            listener.create(0, SOCK_STREAM, AsyncSocket::kAllEvents, "127.0.0.1");
            listener.listen();
            client.create();
            client.connect("127.0.0.1", PortOf(listener));
            PumpUntil([&] { return listener.count(Accept) && client.count(Connect); });
            listener.accept(server);
            PumpFor(50);
        }).join();
    };
    session(); // the first one loads what Winsock keeps for the process
    const HandleCounts before = countHandles();
    session();
    EXPECT_EQ(countHandles(), before);
}

} // namespace
