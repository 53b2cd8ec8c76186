// What host classes reach of the player: its main frame, the movie control in it, the control
// file that control was made from, the run's temporary folder, and the one way to call a script
// handler from a window message, a timer or a socket notification. The host library sits below
// the shell, so the player installs an implementation once its main frame exists and removes it
// before the frame goes. Without a host (the lumox tool, installation-hook runs, the start-up run
// inside frame creation, tests that install none) CurrentPlayerHost() is null — there is no
// frame, control, control file or temporary folder — and RunPlayerEvent calls directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;

namespace framework {
class FrameWindow;
class CShockwaveFlash;
} // namespace framework

// A script handler's call: an engine operation (CallValue, CallMethod, CallByName, ...) that
// returns the engine's success flag, 1 when it ran to its end, 0 with the message in the error
// buffer. Whatever the host class needs of the result (engine.lastResult) it reads inside the
// call: afterwards the engine may be gone.
using PlayerEvent = std::function<int()>;

enum class EventOutcome {
    Ran,          // the call returned 1
    Failed,       // it returned 0; its message went to the engine's trace sink
    EngineEnded,  // the script context ended once the call was over (a Lumox_Quit inside it):
                  // the engine and every value of it are gone, nothing of it may be touched
};

class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    // The main frame; its window is the owner of the player's other windows.
    virtual framework::FrameWindow& mainFrame() = 0;
    // The frame's movie control; its window (null once the control is released at close) is
    // the main view.
    virtual framework::CShockwaveFlash& control() = 0;
    // The control file the frame's control was made from, for controls made like it; empty
    // when it was made from the registered class.
    virtual std::wstring controlFile() const = 0;
    // The run's temporary folder, ending with the separator.
    virtual std::string temporaryFolder() const = 0;
    // The inflated data of a packaged resource of the running executable (a MENUS tree, say),
    // its name matched without regard to letter case; none when the package has no such
    // resource or it does not inflate. A host without a package answers none.
    virtual std::optional<std::vector<std::uint8_t>> packagedResource(std::string_view type, std::string_view name) {
        (void)type;
        (void)name;
        return std::nullopt;
    }

    // Runs `call` as a script handler of `engine`: counted as a script call in progress (a close
    // request waits for it, a Lumox_Quit reached inside ends the context only once the outermost
    // call is over), a runtime error sent to the trace as a module's error is, and nothing of the
    // engine touched once the call is over.
    virtual EventOutcome runEvent(Engine& engine, const PlayerEvent& call) = 0;
};

// Process-wide; null removes the host. The host must outlive its installation.
void InstallPlayerHost(PlayerHost* host);

// The installed host, or null.
PlayerHost* CurrentPlayerHost();

// How host classes call a handler: through the installed host, or directly without one.
EventOutcome RunPlayerEvent(Engine& engine, const PlayerEvent& call);

// The direct call, for hosts too: runs `call` and sends a failure's message (the error buffer)
// to the engine's trace sink while the engine is certainly still there.
EventOutcome CallEventDirectly(Engine& engine, const PlayerEvent& call);

} // namespace lumox
