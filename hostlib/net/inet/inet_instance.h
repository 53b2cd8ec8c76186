// The state of one Inet object: its handler cells and its own value (the handlers' `this`).
// Members that call a handler do it through CallInetHandler. While a handler runs the instance
// is busy: should the engine end inside it (a Lumox_Quit), the destroy that comes then only marks
// the instance, and CallInetHandler frees it on its way out.
#pragma once

#include "engine/value/value.h"

#include <functional>
#include <initializer_list>

namespace lumox {

struct Engine;
struct MethodCall;

struct InetInstance {
    explicit InetInstance(Engine& e) : engine(&e) {}

    Engine* engine;
    Value self;       // set once the object is wrapped
    Value onPinging;  // undefined or a function
    Value onGetUrl;
    int busy = 0;
    bool orphaned = false;
};

enum class HandlerRun {
    NoHandler,    // the cell holds no function: nothing was called
    Ran,          // the handler returned; `read` saw its result
    Failed,       // it raised an error (gone to the trace)
    EngineEnded,  // the engine is gone: the member returns at once, touching nothing of it,
                  // not even its call's result
};

// inet.<cell>(args...) with `this` the object. `read` (optional) sees the handler's result while
// the engine is certainly still there.
HandlerRun CallInetHandler(InetInstance& inet, Value InetInstance::*cell, std::initializer_list<Value> args,
                           const std::function<void(const Value& result)>& read = {});

} // namespace lumox
