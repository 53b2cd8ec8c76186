#include "shell/mainframe/frame_player_host.h"

#include "engine/context/script_context.h"
#include "shell/mainframe/main_frame.h"
#include "shell/package/blob_resource.h"
#include "shell/package/win32_resources.h"

namespace lumox::mainframe {

FramePlayerHost::FramePlayerHost(CMainFrame& frame, std::string temporaryFolder)
    : frame_(frame), temporaryFolder_(std::move(temporaryFolder)) {}

framework::FrameWindow& FramePlayerHost::mainFrame() { return frame_; }

framework::CShockwaveFlash& FramePlayerHost::control() { return frame_.control; }

std::wstring FramePlayerHost::controlFile() const { return frame_.flashPlayerFile; }

std::optional<std::vector<std::uint8_t>> FramePlayerHost::packagedResource(std::string_view type,
                                                                           std::string_view name) {
    package::Win32Resources resources;
    return package::loadBlobResource(resources, type, name, nullptr);
}

EventOutcome FramePlayerHost::runEvent(Engine& engine, const PlayerEvent& call) {
    bridge::Bridge& bridge = frame_.bridge();
    // Only the bridge's own context can end with the scope (it is then null); that is told from
    // the bridge alone, without touching the engine afterwards.
    const bool bridgeEngine = bridge.context() != nullptr && bridge.context()->engine == &engine;
    EventOutcome outcome;
    {
        bridge::Bridge::CallScope scope(bridge);
        outcome = CallEventDirectly(engine, call);
    }
    if (bridgeEngine && bridge.context() == nullptr) return EventOutcome::EngineEnded;
    return outcome;
}

} // namespace lumox::mainframe
