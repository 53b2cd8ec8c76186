#include "shell/objects/interval_timers.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/arguments.h"
#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "hostlib/player/player_host.h"
#include "shell/objects/shell_globals.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace lumox::objects {
namespace {

// Timer id to the engine it belongs to; the entry's values are in the engine's timer array.
std::map<UINT_PTR, Engine*>& Timers() {
    static std::map<UINT_PTR, Engine*> timers;
    return timers;
}

ArrayRecord* TimerArray(Engine& engine, bool create) {
    Value& cell = ShellGlobal(engine, kTimersGlobal);
    if (cell.tag != TAG_ARRAY) {
        if (!create) return nullptr;
        ArrayRecord* array = NewArray(engine);
        ShellGlobal(engine, kTimersGlobal) = Value::Array(array);
        return array;
    }
    return cell.as.array;
}

void Forget(UINT_PTR id) {
    auto found = Timers().find(id);
    if (found == Timers().end()) return;
    Engine& engine = *found->second;
    Timers().erase(found);
    KillTimer(nullptr, id);
    if (ArrayRecord* array = TimerArray(engine, false)) ArrayPut(engine, array, id, Value::Undefined());
}

// One tick: the entry [callback, method name or undefined, args...] called as its kind says.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = Timers().find(id);
    if (found == Timers().end()) {
        KillTimer(nullptr, id);
        return;
    }
    Engine& engine = *found->second;
    ArrayRecord* array = TimerArray(engine, false);
    Value entry;
    if (array == nullptr || !ArrayGet(array, id, entry) || entry.tag != TAG_ARRAY) {
        Forget(id);
        return;
    }
    Value callback, method;
    ArrayGet(entry.as.array, 0, callback);
    ArrayGet(entry.as.array, 1, method);
    std::vector<Value> cells{Value::Integer(0)};
    Value argument;
    for (std::uint64_t i = 2; ArrayGet(entry.as.array, i, argument); ++i) cells.push_back(argument);
    cells[0] = Value::Integer(static_cast<std::int64_t>(cells.size() - 1));
    const auto count = static_cast<std::uint32_t>(cells.size());
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        if (method.tag == TAG_STRING)
            return CallMethod(engine, callback, StringToAnsi(method), count, cells.data());
        return CallValue(engine, nullptr, callback, count, cells.data());
    });
    // The engine is gone (its end killed the timer) or the callback failed: no more calls.
    if (outcome == EventOutcome::EngineEnded) return;
    if (outcome == EventOutcome::Failed) Forget(id);
}

} // namespace

std::int64_t StartInterval(Engine& engine, const Value* args) {
    const std::int64_t count = ArgumentCount(args);
    const Value* first = ArgumentAt(args, 1);
    if (first == nullptr) return 0;
    std::int64_t next = 2;
    Value method = Value::Undefined();
    if (first->tag != TAG_FUNCTION) {
        // (target, method name, milliseconds, ...)
        const Value* name = ArgumentAt(args, 2);
        if (name == nullptr || name->tag != TAG_STRING || (first->tag != TAG_OBJECT && first->tag != TAG_NATIVE)) return 0;
        method = *name;
        next = 3;
    }
    const std::optional<std::int64_t> period = IntegerArgument(args, next);
    if (!period || *period < 0 || *period > 0x7FFFFFFF) return 0;
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(*period), Tick);
    if (id == 0) return 0;
    ArrayRecord* timers = TimerArray(engine, true);
    ArrayRecord* entry = NewArray(engine);
    ArrayPut(engine, timers, id, Value::Array(entry));  // rooted from here on
    ArrayPut(engine, entry, 0, *first);
    ArrayPut(engine, entry, 1, method);
    for (std::int64_t i = next + 1, slot = 2; i <= count; ++i, ++slot) ArrayPut(engine, entry, slot, *ArgumentAt(args, i));
    Timers()[id] = &engine;
    return static_cast<std::int64_t>(id);
}

void ClearInterval(Engine& engine, std::int64_t id) {
    auto found = Timers().find(static_cast<UINT_PTR>(id));
    if (found == Timers().end() || found->second != &engine) return;
    Forget(found->first);
}

void KillIntervals(Engine* engine) {
    for (auto it = Timers().begin(); it != Timers().end();) {
        if (it->second == engine) {
            KillTimer(nullptr, it->first);
            it = Timers().erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lumox::objects
