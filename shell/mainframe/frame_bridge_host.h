// The main frame's side of the movie-script bridge: packaged modules and the script context from
// the shell's slots, the projector commands "quit", "fullscreen" and "exec" on this window, and
// CallFunction on its control.
#pragma once

#include "shell/bridge/bridge_host.h"
#include "shell/mainframe/frame_context.h"

namespace lumox::mainframe {

class CMainFrame;

class FrameBridgeHost : public bridge::BridgeHost {
public:
    FrameBridgeHost(CMainFrame& frame, const FrameContext& context) : frame_(frame), context_(context) {}

    const std::vector<std::uint8_t>* moduleResource(std::string_view name) override;
    ScriptContext* createContext() override;
    TraceSink* traceSink() override;
    void quit() override;
    void fullscreen(std::u16string_view argument) override;
    void exec(std::u16string_view commandLine) override;
    bool flashAtLeast8() override;
    std::optional<std::u16string> callFunction(const std::u16string& request) override;

    // The control file a "_GetFlashPlayer" module named, relative to the executable's folder
    // unless it holds ':'; "" when there is no such file.
    std::wstring namedFlashPlayerFile(const std::string& named) const;

private:
    void warn(const std::string& text);

    CMainFrame& frame_;
    const FrameContext& context_;
};

} // namespace lumox::mainframe
