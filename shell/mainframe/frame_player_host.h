// The player's PlayerHost: what host classes reach of the main frame, and their script handlers
// run as the bridge's own calls are. PlayerWindow installs it once the frame is the main window,
// before the start-up module, and removes it before the frame goes.
#pragma once

#include "hostlib/player/player_host.h"

#include <string>

namespace lumox::mainframe {

class CMainFrame;

class FramePlayerHost : public PlayerHost {
public:
    // `temporaryFolder` ends with the separator.
    FramePlayerHost(CMainFrame& frame, std::string temporaryFolder);

    framework::FrameWindow& mainFrame() override;
    framework::CShockwaveFlash& control() override;
    std::wstring controlFile() const override;
    std::string temporaryFolder() const override { return temporaryFolder_; }
    EventOutcome runEvent(Engine& engine, const PlayerEvent& call) override;
    // From the executable's own resources, inflated from their SM blobs.
    std::optional<std::vector<std::uint8_t>> packagedResource(std::string_view type, std::string_view name) override;

private:
    CMainFrame& frame_;
    std::string temporaryFolder_;
};

} // namespace lumox::mainframe
