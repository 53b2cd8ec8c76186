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
    const int connection = ResponderConnections();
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
        [&] { return ResponderLog(connection).find("client closed") != std::string::npos; }, 20000));
    EXPECT_TRUE(ResponderReceived(connection) == std::string(bytes.begin(), bytes.end()));
}

// A connected pair: `server` (accepted from `listener`) and `client`; done once both are ready.
constexpr std::string_view kConnectedPair = R"(
server = null; connected = false;
function ready() { if (server != null && connected) done = true; }
listener.onAccept = function(e) { server = this.accept(); ready(); };
client.onConnect = function(e) { connected = true; ready(); };
client.connect("127.0.0.1", port);
)";
constexpr std::int64_t kFionread = 0x4004667F;

class SocketPairTest : public SocketScriptTest {
protected:
    void SetUp() override {
        SocketScriptTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunEvents(std::string(kPair) + std::string(kConnectedPair)));
    }
    std::int64_t Waiting(const char* socket) {
        return Call(Global(socket), "ioctl", {Value::Integer(kFionread), Value::Integer(0)}).as.integer;
    }
    // Sends text from one end and waits until the other end has it waiting.
    void SendText(const char* from, const char* to, const std::string& text) {
        const std::int64_t before = Waiting(to);
        ASSERT_TRUE(RunScript("w = new StringStream(); w.write(\"" + text + "\"); " + from + ".send(w, 1000);").ran);
        ASSERT_TRUE(PumpMessagesUntil([&] { return Waiting(to) == before + std::int64_t(text.size()); }, 5000));
    }
};

// Wrong arguments give undefined (or false) and leave the socket and the stream as they were.
TEST_F(SocketPairTest, ArgumentRulesLeaveTheSocketUntouched) {
    SendText("client", "server", "abc");
    ASSERT_TRUE(RunScript(R"(
rs = new StringStream(); full = new StringStream(); full.write("xyz");
closed = new StringStream(); closed.close(); empty = new StringStream();
)").ran);
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"server.receive()", "undefined"},
        {"server.receive(5, 10)", "undefined"},
        {"server.receive(rs)", "undefined"},
        {"server.receive(rs, 0)", "undefined"},
        {"server.receive(rs, -1)", "undefined"},
        {"server.receive(rs, 2.5)", "undefined"},
        {"server.receive(rs, \"10\")", "undefined"},
        {"server.receive(closed, 10)", "undefined"},
        {"server.receiveFrom(rs, 0)", "undefined"},
        {"server.receiveFrom(\"rs\", 10)", "undefined"},
        {"client.send(full)", "undefined"},
        {"client.send(full, 0)", "undefined"},
        {"client.send(empty, 10)", "undefined"},
        {"client.send(closed, 10)", "undefined"},
        {"client.sendTo(full, 10)", "undefined"},
        {"client.sendTo(full, 10, port, \"\")", "undefined"},
        {"client.sendTo(full, 10, port)", "undefined"},
        {"client.create()", "false"},
        {"client.connect()", "false"},
        {"client.connect(\"\", port)", "false"},
        {"client.connect(5, port)", "false"},
        {"new Socket().create(0, $SOCK_STREAM, 63, \"not an address\")", "false"},
        {"new Socket().connect(\"127.0.0.1\", port)", "false"},
    };
    for (const Case& c : cases) {
        const ScriptOutcome outcome = RunScript(std::string("r = ") + c.call + "; '' + r;");
        ASSERT_TRUE(outcome.ran) << c.call << ": " << outcome.error;
        EXPECT_EQ(outcome.last, c.expected) << c.call;
    }
    EXPECT_EQ(Waiting("server"), 3);
    EXPECT_EQ(RunScript("rs.length + ' ' + full.getPos").last, "0 0");
    PumpFor(100);
    EXPECT_EQ(Waiting("server"), 3); // the sends sent nothing

    // A huge count is capped, not allocated: the bytes waiting come.
    EXPECT_EQ(RunScript("server.receive(rs, 1099511627776) + ' ' + rs").last, "3 abc");
}

TEST_F(SocketPairTest, OptionsRoundTrip) {
    struct Case {
        const char* set;
        const char* get;
        const char* expected;
    };
    const Case cases[] = {
        {"client.setSockOpt(4098, 65536)", "client.getSockOpt(4098) >= 65536", "true"}, // SO_RCVBUF
        {"client.setSockOpt(8, 1)", "client.getSockOpt(8, 65535) != 0", "true"},       // SO_KEEPALIVE
        {"client.setSockOpt(8, 0)", "client.getSockOpt(8)", "0"},
        {"client.setSockOpt(1, 1, 6)", "client.getSockOpt(1, 6) != 0", "true"},        // TCP_NODELAY
        {"client.setSockOpt(1, 0, 6)", "client.getSockOpt(1, 6)", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunScript(c.set).last, "true") << c.set;
        EXPECT_EQ(RunScript(c.get).last, c.expected) << c.get;
    }
    EXPECT_EQ(RunScript("new Socket().getSockOpt(4098)").last, "0"); // no socket
    EXPECT_EQ(RunScript("client.getPeerName().port == port && client.getPeerName().address").last, "127.0.0.1");
    EXPECT_EQ(RunScript("typeof new Socket().getPeerName()").last, "undefined");
    EXPECT_EQ(RunScript("client.shutDown() + ' ' + new Socket().shutDown()").last, "true false");
    // A port is taken as 16 bits: the listener's port plus 65536 is the listener's port again.
    EXPECT_EQ(RunScript("t = new Socket(); '' + t.create(port + 65536, $SOCK_STREAM, 63, '127.0.0.1') + ' ' + t.error")
                  .last,
              "false 10048");
    EXPECT_EQ(RunScript("t.create(65536 * 3, $SOCK_STREAM, 63, '127.0.0.1') + ' ' + (t.getSockName().port != port)").last,
              "true true");
}

TEST_F(SocketScriptTest, ByteOrderOnTheClassAndOnAnInstance) {
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"htons(0x1234)", "13330"},      {"htonl(1)", "16777216"},        {"htonl(-1)", "4294967295"},
        {"ntohs(0x3412)", "4660"},       {"ntohl(16777216)", "1"},        {"htons(0x12345678)", "30806"},
        {"htonl(0x100000001)", "16777216"}, {"htons(80.9)", "20480"},     {"typeof Socket.htons()", "undefined"},
    };
    for (const Case& c : cases) {
        const std::string call = c.call;
        const bool typeOf = call.rfind("typeof", 0) == 0;
        EXPECT_EQ(RunScript(typeOf ? call : "Socket." + call).last, c.expected) << "Socket." << call;
        if (!typeOf) {
            EXPECT_EQ(RunScript("new Socket()." + call).last, c.expected) << "instance " << call;
        }
    }
    EXPECT_EQ(RunScript("typeof Socket.error + ' ' + typeof new Socket().error").last, "number number");
    EXPECT_EQ(RunScript("'' + Socket + ' ' + new Socket() + ' ' + Socket() + ' ' + [$FD_READ, $FD_WRITE, $FD_OOB, "
                        "$FD_ACCEPT, $FD_CONNECT, $FD_CLOSE, $SOCK_STREAM, $SOCK_DGRAM].join()")
                  .last,
              "[object Socket] [object Socket] [object Socket] 1,2,4,8,16,32,1,2");
    EXPECT_EQ(RunScript("typeof Socket.create").last, "undefined"); // instance members only
}

TEST_F(SocketScriptTest, HandlerPropertiesKeepTheirFunction) {
    const ScriptOutcome outcome = RunScript(R"(
s = new Socket();
a = typeof s.onReceive;
function h(e) {}
s.onReceive = h;
s.onReceive = 5;
s.onClose = "text";
a + " " + (s.onReceive == h) + " " + typeof s.onClose;
)");
    EXPECT_EQ(outcome.last, "undefined true undefined") << outcome.error;
}

// ---- the responder's cases ----

TEST_F(SocketScriptTest, OutOfBandByteAndClosesMidTransfer) {
    struct Case {
        const char* transcript;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"send": "ab"}, {"pause": 0.3}, {"send": "!", "mode": "oob"}, {"pause": 0.3}, {"close": "graceful"}])",
         "oob 0 1 !|close ab"},
        {R"([{"send": "hel", "mode": "bytewise"}, {"pause": 0.3}, {"close": "graceful"}])", "close hel"},
        {R"([{"send": "hello"}, {"pause": 0.3}, {"close": "reset"}])", "close hello"},
    };
    for (const Case& c : cases) {
        SetTranscript(c.transcript);
        Global("done") = Value::Boolean(false);
        sink.texts.clear();
        ASSERT_TRUE(RunEvents(R"(
got = new StringStream(); oob = new StringStream();
c = new Socket(); c.create();
c.onReceive = function(e) { this.receive(got, 100); };
c.onOOBData = function(e) { trace("oob " + e + " " + this.receive(oob, 1, 1) + " " + oob); };
c.onClose = function(e) {
    while (this.receive(got, 100) > 0) {}
    last = this.receive(got, 100);
    trace("close " + got + (last == 0 || last == -1 ? "" : " then " + last));
    this.close(); done = true;
};
c.connect("127.0.0.1", responderPort);
)")) << c.transcript;
        std::string trace;
        for (const auto& line : sink.texts) trace += (trace.empty() ? "" : "|") + line;
        EXPECT_EQ(trace, c.expected) << c.transcript;
    }
}

// ---- destruction during events and collections ----

TEST_F(SocketPairTest, AHandlerMayCloseDeleteOrDropItsOwnSocket) {
    const char* actions[] = {"this.close();", "delete server;", "server = null;"};
    for (const char* action : actions) {
        Global("done") = Value::Boolean(false);
        ASSERT_TRUE(RunEvents(std::string(kPair) + std::string(kConnectedPair))) << action;
        Global("done") = Value::Boolean(false);
        ASSERT_TRUE(RunScript(std::string("calls = 0; server.onReceive = function(e) { calls++; ") + action +
                              " Hooks.collect(); done = true; };")
                        .ran);
        ASSERT_TRUE(RunScript("w = new StringStream(); w.write('abc'); client.send(w, 3);").ran);
        ASSERT_TRUE(PumpMessagesUntil([&] { return Done(); }, 5000)) << action;
        ASSERT_TRUE(RunScript("client.send(w, 3);").ran);
        PumpFor(200);
        EXPECT_EQ(RunScript("calls").last, "1") << action;
        EXPECT_EQ(std::string(engine->errorBuffer), "") << action;
    }
}

TEST_F(SocketScriptTest, AnUnreachableSocketClosesAtTheNextCollection) {
    SetTranscript("[]"); // reads until the client closes
    const int first = ResponderConnections();
    ASSERT_TRUE(RunEvents(R"(
kept = new Socket(); kept.create();
kept.onConnect = function(e) { keptUp = true; if (dropUp) done = true; };
pending = new Socket(); pending.create();
pending.onConnect = function(e) { pending = null; dropUp = true; if (keptUp) done = true; };
keptUp = false; dropUp = false;
kept.connect("127.0.0.1", responderPort);
pending.connect("127.0.0.1", responderPort);
)"));
    // Collections close only the socket no longer reached (its handler dropped the last reference).
    ASSERT_TRUE(RunScript("Hooks.collect(); Hooks.collect();").ran);
    // A client's connect completes before the responder has taken the connection and logged it.
    PumpMessagesUntil([&] { return ResponderConnections() >= first + 2; }, 5000);
    ASSERT_EQ(ResponderConnections(), first + 2);
    auto closedCount = [&] {
        int closed = 0;
        for (int k = first; k < first + 2; ++k) closed += ResponderLog(k).find("client closed") != std::string::npos;
        return closed;
    };
    ASSERT_TRUE(PumpMessagesUntil([&] { return closedCount() >= 1; }, 5000));
    PumpFor(300);
    EXPECT_EQ(closedCount(), 1);
    EXPECT_EQ(RunScript("kept.getPeerName().port == responderPort").last, "true");
}

TEST_F(SocketPairTest, AThrowingHandlerLeavesItsErrorAndTheNextEventFires) {
    ASSERT_TRUE(RunScript(R"(
calls = 0; sink = new StringStream();
server.onReceive = function(e) { calls++; this.receive(sink, 1); if (calls == 1) throw "first failed"; done = true; };
done = false;
w = new StringStream(); w.write("ab"); client.send(w, 2);
)").ran);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Done(); }, 5000)) << Trace();
    EXPECT_EQ(RunScript("calls + ' ' + sink").last, "2 ab");
    EXPECT_NE(Trace().find("first failed"), std::string::npos) << Trace();
}

TEST_F(SocketPairTest, EventsQueuedForAClosedSocketReachNoNewerSocket) {
    ASSERT_TRUE(RunScript(R"(
function report(e) { trace("event " + e); }
server.onReceive = report; server.onClose = report;
w = new StringStream(); w.write("x"); client.send(w, 1); client.shutDown(1);
)").ran);
    Sleep(300); // the server's read and close events are queued now, not yet dispatched
    const ScriptOutcome outcome = RunScript(R"(
server.close();
fresh = [];
for (i = 0; i < 8; i++) {
    f = new Socket(); f.create();
    f.onReceive = report; f.onClose = report;
    fresh[i] = f;
}
fresh.length;
)");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    PumpFor(400);
    EXPECT_EQ(Trace(), "");
}

} // namespace
} // namespace lumox::testing
