// Socket scripts under Wine, inside the test session's private network namespace, against each
// other and the test bed's scripted responder on 127.0.0.1.
#include "hostlib/net/tests/socket_script_test.h"

#include "hostlib/streams/string_stream_class.h"

#include <cstring>
#include <string>

namespace lumox::testing {
namespace {

// A listener on 127.0.0.1 port 0 and a client connecting to it; `server` is the accepted end.
constexpr std::string_view kPair = R"(
listener = new Socket();
listener.create(0, $SOCK_STREAM, 63, "127.0.0.1");
listener.listen();
port = listener.getSockName().port;
client = Socket();
client.create();
)";

// ---- the connection life cycle ----

TEST_F(SocketScriptTest, ConnectionLifeCycle) {
    ASSERT_TRUE(RunEvents(std::string(kPair) + R"(
sends = 0; reads = 0; received = new StringStream(); waiting = []; sent = null;
connected = client.connect("127.0.0.1", port);
trace("connect " + connected + " " + client.error);
listener.onAccept = function(e) {
    server = this.accept();
    trace("accept " + e + " " + server + " again " + typeof this.accept());
    server.onSend = function(e) { sends++; };
    server.onReceive = function(e) {
        waiting[waiting.length] = this.ioctl(1074030207, 0);  // FIONREAD
        if (this.receive(received, 10) > 0) reads++;
        if (received.length == 100) {
            trace("received " + reads + " " + (received.toString() == sent.toString()));
            trace("waiting " + waiting.join());
            client.close();
        }
    };
    server.onClose = function(e) { trace("close " + e); done = true; };
};
client.onConnect = function(e) { trace("onConnect " + e); };
client.onSend = function(e) {
    sends++;
    if (sent == null) {
        sent = new StringStream();
        for (i = 0; i < 100; i++) sent.put(65 + i % 26);
        trace("sent " + this.send(sent, 1000) + " at " + sent.getPos);
    }
};
)"));
    EXPECT_EQ(Trace(), "connect false 10035\n"
                       "accept 0 [object Socket] again undefined\n"
                       "onConnect 0\n"
                       "sent 100 at 100\n"
                       "received 10 true\n"
                       "waiting 100,90,80,70,60,50,40,30,20,10\n"
                       "close 0")
        << Trace();
    EXPECT_GE(Global("sends").as.integer, 2); // both ends reported writable
}

TEST_F(SocketScriptTest, ConnectToAClosedPortReportsRefused) {
    ASSERT_TRUE(RunEvents(std::string(kPair) + R"(
listener.close();
client.onConnect = function(e) { trace("onConnect " + e); done = true; };
client.connect("127.0.0.1", port);
)"));
    EXPECT_EQ(Trace(), "onConnect 10061");
}

TEST_F(SocketScriptTest, UdpPairGivesBackBytesAndSender) {
    ASSERT_TRUE(RunEvents(R"(
a = new Socket(); a.create(0, $SOCK_DGRAM, 63, "127.0.0.1");
b = new Socket(); b.create(0, $SOCK_DGRAM, 63, "127.0.0.1");
out = new StringStream(); out.write("datagram");
got = new StringStream();
b.onReceive = function(e) {
    r = this.receiveFrom(got, 100);
    trace(r.length + " " + got + " " + r.address + " " + (r.port == a.getSockName().port));
    done = true;
};
trace("sendTo " + a.sendTo(out, 100, b.getSockName().port, "127.0.0.1"));
)"));
    EXPECT_EQ(Trace(), "sendTo 8\n8 datagram 127.0.0.1 true");
}

// ---- against the scripted responder ----

TEST_F(SocketScriptTest, PartialSendResumesFromTheBytesNotTaken) {
    SetTranscript(R"([{"pause": 1.5}])"); // reads nothing for a while, then everything
    constexpr std::uint32_t kWords = 2 * 1024 * 1024; // 8 MB, more than the socket buffers take
    streams::Bytes bytes(4 * kWords);
    for (std::uint32_t i = 0; i < kWords; ++i) std::memcpy(bytes.data() + 4 * i, &i, 4);
    Global("s") = NewStringStreamValue(*engine, bytes);
    ASSERT_TRUE(RunEvents(R"(
total = s.length; first = -1;
c = new Socket(); c.create();
c.onSend = function(e) {
    while (s.getPos < total) {
        before = s.getPos;
        r = this.send(s, total);
        if (first < 0) { first = r; firstPos = s.getPos; }
        if (r < 0) { if (this.error != 10035) trace("error " + this.error); return; }
        if (s.getPos != before + r) trace("read position " + s.getPos + " after " + r + " from " + before);
    }
    this.close(); done = true;
};
c.connect("127.0.0.1", responderPort);
)",
                          60000));
    EXPECT_EQ(Trace(), "");
    const Value& first = Global("first");
    ASSERT_EQ(first.tag, TAG_INTEGER);
    EXPECT_GT(first.as.integer, 0);
    EXPECT_LT(first.as.integer, 4 * kWords) << "the first send should be taken only in part";
    EXPECT_EQ(Global("firstPos").as.integer, first.as.integer);
    // The responder holds every byte exactly once, in order.
    ASSERT_TRUE(PumpMessagesUntil(
        [] { return ReadWorkFile("responder\\conn-0.log").find("client closed") != std::string::npos; }, 20000));
    EXPECT_TRUE(ReadWorkFile("responder\\conn-0.bin") == std::string(bytes.begin(), bytes.end()));
}

} // namespace
} // namespace lumox::testing
