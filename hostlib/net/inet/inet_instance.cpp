#include "hostlib/net/inet/inet_instance.h"

#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "hostlib/player/player_host.h"

#include <vector>

namespace lumox {

HandlerRun CallInetHandler(InetInstance& inet, Value InetInstance::*cell, std::initializer_list<Value> args,
                           const std::function<void(const Value& result)>& read) {
    const Value handler = inet.*cell;
    if (handler.tag != TAG_FUNCTION) return HandlerRun::NoHandler;
    Engine& engine = *inet.engine;
    const Value thisValue = inet.self;
    std::vector<Value> cells{Value::Integer(static_cast<std::int64_t>(args.size()))};
    cells.insert(cells.end(), args.begin(), args.end());
    ++inet.busy;
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        const int ran = CallValue(engine, &thisValue, handler, static_cast<std::uint32_t>(cells.size()),
                                  cells.data());
        if (ran == 1 && read) read(engine.lastResult);
        return ran;
    });
    --inet.busy;
    if (inet.orphaned) {
        if (inet.busy == 0) delete &inet;
        return HandlerRun::EngineEnded;
    }
    if (outcome == EventOutcome::EngineEnded) return HandlerRun::EngineEnded;
    return outcome == EventOutcome::Ran ? HandlerRun::Ran : HandlerRun::Failed;
}

} // namespace lumox
