// A PlayerHost for host-class tests under Wine: a hidden frame window with the movie control as
// its view (the stand-in registered in the test prefix, or one made from a control file), a
// fresh temporary folder that goes with the host, and events run directly and counted. A test
// installs it with InstallPlayerHost; the host removes itself when it goes.
#pragma once

#include "framework/com/ole_session.h"
#include "framework/flash/shockwave_flash.h"
#include "framework/window/frame_window.h"
#include "hostlib/player/player_host.h"

#include <map>
#include <string>

namespace lumox::testing {

class TestPlayerHost : public PlayerHost {
public:
    // `controlFile` empty: the control of the registered class.
    explicit TestPlayerHost(std::wstring controlFile = {});
    ~TestPlayerHost() override;
    TestPlayerHost(const TestPlayerHost&) = delete;
    TestPlayerHost& operator=(const TestPlayerHost&) = delete;

    // The frame, its control's window and the temporary folder all exist.
    bool ready() const;

    framework::FrameWindow& mainFrame() override { return frame_; }
    framework::CShockwaveFlash& control() override { return control_; }
    std::wstring controlFile() const override { return controlFile_; }
    std::string temporaryFolder() const override { return temporaryFolder_; }
    EventOutcome runEvent(Engine& engine, const PlayerEvent& call) override;
    // What setPackagedResource gave for that type and name (in any letter case).
    std::optional<std::vector<std::uint8_t>> packagedResource(std::string_view type, std::string_view name) override;

    // A packaged resource the host answers from now on, as the inflated data.
    void setPackagedResource(std::string_view type, std::string_view name, std::vector<std::uint8_t> data);

    // How many calls went through runEvent.
    int eventsRun() const { return eventsRun_; }

private:
    framework::OleSession ole_;
    framework::FrameWindow frame_;
    framework::CShockwaveFlash control_;  // destroyed before the frame
    std::wstring controlFile_;
    std::string temporaryFolder_;
    int eventsRun_ = 0;
    std::map<std::string, std::vector<std::uint8_t>> resources_;  // by "TYPE/NAME" in capitals
};

} // namespace lumox::testing
