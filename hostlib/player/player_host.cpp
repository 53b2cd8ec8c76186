#include "hostlib/player/player_host.h"

#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"

namespace lumox {

namespace {
PlayerHost* installed = nullptr;
} // namespace

void InstallPlayerHost(PlayerHost* host) { installed = host; }

PlayerHost* CurrentPlayerHost() { return installed; }

EventOutcome RunPlayerEvent(Engine& engine, const PlayerEvent& call) {
    return installed != nullptr ? installed->runEvent(engine, call) : CallEventDirectly(engine, call);
}

EventOutcome CallEventDirectly(Engine& engine, const PlayerEvent& call) {
    if (call() != 0) return EventOutcome::Ran;
    if (engine.traceSink != nullptr && engine.errorBuffer[0] != '\0') engine.traceSink->write(engine.errorBuffer);
    return EventOutcome::Failed;
}

} // namespace lumox
