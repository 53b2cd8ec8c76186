// The host frames of the error chain. Every entry operation runs its body under a HostFrame: a
// runtime error (a RuntimeError exception) or an uncaught throw that reaches it ends the body,
// every script try frame above it is dropped and the stack top is restored; the message stays in
// the error buffer. Script try frames (TRY) live in engine.vm.tries above the frame's floor.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"

#include <new>

namespace lumox {

class HostFrame {
public:
    explicit HostFrame(Engine& engine)
        : engine_(engine), stackTop_(engine.stackTop), floor_(engine.vm.hostFloor),
          tries_(engine.vm.tries.size()), runDepth_(engine.vm.runDepth) {
        engine.vm.hostFloor = tries_;
    }
    ~HostFrame() {
        engine_.vm.tries.resize(tries_);
        engine_.vm.hostFloor = floor_;
        engine_.vm.runDepth = runDepth_;
        engine_.stackTop = stackTop_;
    }
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;

private:
    Engine& engine_;
    Value* stackTop_;
    std::size_t floor_;
    std::size_t tries_;
    std::uint32_t runDepth_;
};

// Runs body() under a host frame; false when a runtime error or an uncaught throw ended it.
template <class Body>
bool RunProtected(Engine& engine, Body&& body) {
    HostFrame frame(engine);
    try {
        body();
        return true;
    } catch (const RuntimeError&) {
        return false;
    } catch (const std::bad_alloc&) {
        SetErrorText(engine, "Runtime error: Out of memory");
        return false;
    }
}

} // namespace lumox
