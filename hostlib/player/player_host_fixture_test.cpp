// Host-class tests that reach the player: PlayerHostClassTest installs a test host for each test,
// and a handler run through RunPlayerEvent goes through it.
#include "engine/context/engine_calls.h"
#include "hostlib/player/player_host.h"
#include "hostlib/testing/host_class_test.h"

namespace lumox {
namespace {

using testing::PlayerHostClassTest;

TEST_F(PlayerHostClassTest, HandlersRunThroughTheInstalledTestHost) {
    ASSERT_EQ(CurrentPlayerHost(), host.get());
    EXPECT_NE(host->mainFrame().handle(), nullptr);
    const testing::ScriptOutcome defined = RunScript("function handler(n) { trace('handled ', n); return n + 1; }");
    ASSERT_TRUE(defined.ran) << defined.error;

    Value cells[] = {Value::Integer(0), Value::Integer(41)};
    std::int64_t answer = 0;
    const EventOutcome outcome = RunPlayerEvent(*engine, [&] {
        const int ran = CallByName(*engine, "handler", 2, cells);
        if (ran == 1 && engine->lastResult.tag == TAG_INTEGER) answer = engine->lastResult.as.integer;
        return ran;
    });
    EXPECT_EQ(outcome, EventOutcome::Ran);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(host->eventsRun(), 1);
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.back(), "handled 41");
}

} // namespace
} // namespace lumox
