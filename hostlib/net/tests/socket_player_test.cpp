// Socket handlers with a player host installed: every handler runs inside the host's runEvent,
// and a runEvent that ends the script context after the call (as a deferred quit does) ends the
// event cleanly.
#include "hostlib/net/tests/socket_script_test.h"

#include <functional>
#include <string>

namespace lumox::testing {
namespace {

// Runs events as the test host does and then, when asked, what a deferred quit does.
class QuittingHost : public PlayerHost {
public:
    explicit QuittingHost(TestPlayerHost& inner) : inner_(inner) {}
    framework::FrameWindow& mainFrame() override { return inner_.mainFrame(); }
    framework::CShockwaveFlash& control() override { return inner_.control(); }
    std::wstring controlFile() const override { return inner_.controlFile(); }
    std::string temporaryFolder() const override { return inner_.temporaryFolder(); }
    EventOutcome runEvent(Engine& engine, const PlayerEvent& call) override {
        ++eventsRun;
        const EventOutcome outcome = CallEventDirectly(engine, call);
        if (!quitAfterCall) return outcome;
        quitAfterCall();
        return EventOutcome::EngineEnded;
    }

    int eventsRun = 0;
    std::function<void()> quitAfterCall;

private:
    TestPlayerHost& inner_;
};

TEST_F(PlayerSocketScriptTest, EveryHandlerRunsInsideRunEvent) {
    ASSERT_TRUE(RunEvents(R"(
calls = 0;
listener = new Socket(); listener.create(0, $SOCK_STREAM, 63, "127.0.0.1"); listener.listen();
client = new Socket(); client.create();
listener.onAccept = function(e) { calls++; server = this.accept(); server.onClose = function(e) { calls++; done = true; }; };
client.onConnect = function(e) { calls++; this.close(); };
client.connect("127.0.0.1", listener.getSockName().port);
)"));
    EXPECT_EQ(Global("calls").as.integer, 3);
    EXPECT_EQ(host->eventsRun(), 3);
}

TEST_F(PlayerSocketScriptTest, AQuitAfterTheHandlerEndsTheEventCleanly) {
    QuittingHost quitting(*host);
    InstallPlayerHost(&quitting);
    SetTranscript(R"([{"send": "hi"}, {"pause": 0.5}, {"send": "more"}, {"pause": 0.5}])");
    const int connection = ResponderConnections();
    ASSERT_TRUE(RunScript(R"(
got = new StringStream();
c = new Socket(); c.create();
c.onReceive = function(e) { this.receive(got, 100); trace("received " + got); };
c.connect("127.0.0.1", responderPort);
)").ran);
    quitting.quitAfterCall = [&] {
        quitting.quitAfterCall = nullptr;
        DestroyContext(context);
        context = nullptr;
        engine = nullptr;
    };
    // The first handler call ends the context: the socket is closed and later data does nothing.
    ASSERT_TRUE(PumpMessagesUntil([&] { return context == nullptr; }, 5000));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ResponderLog(connection).find("client closed") != std::string::npos ||
                                               ResponderLog(connection).find("error") != std::string::npos; },
                                  5000));
    PumpFor(800);
    EXPECT_EQ(quitting.eventsRun, 1);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"received hi"});
    InstallPlayerHost(host.get());
}

} // namespace
} // namespace lumox::testing
