// What the bridge needs from the player around it: the packaged modules, a fresh script context,
// the trace sink, and the window-side effects of the classic projector commands. The player's
// main frame implements it; tests implement it with recording fakes.
#pragma once

#include "engine/core/trace_sink.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {
struct ScriptContext;
}

namespace lumox::bridge {

class BridgeHost {
public:
    virtual ~BridgeHost() = default;

    // The compiled module of that name, or null when the package has none.
    virtual const std::vector<std::uint8_t>* moduleResource(std::string_view name) = 0;
    // A new context with every class of the player registered; null when creation fails.
    virtual ScriptContext* createContext() = 0;
    // Where warnings and trace output go; may be null.
    virtual TraceSink* traceSink() = 0;

    // "quit": the close sequence.
    virtual void quit() = 0;
    // "fullscreen" with its argument: change the settings for "true" / "false", then re-apply
    // styles, size and position, and shape.
    virtual void fullscreen(std::u16string_view argument) = 0;
    // "exec": start a program named by the command line.
    virtual void exec(std::u16string_view commandLine) = 0;

    // Whether the control can take ExternalInterface calls (major version above 7).
    virtual bool flashAtLeast8() = 0;
    // CallFunction with a request; none when the control refuses the call.
    virtual std::optional<std::u16string> callFunction(const std::u16string& request) = 0;
};

} // namespace lumox::bridge
