// The player's application object: the start-up of an installation-hook run or of a normal
// start, and the clean-up at exit. Process-wide state of the run lives here.
#pragma once

#include "framework/app/win_app.h"
#include "shell/app/package_start.h"
#include "shell/app/trace_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumox::app {

class PlayerApp : public framework::WinApp {
public:
    explicit PlayerApp(std::vector<std::string> arguments);

    bool InitInstance() override;
    int ExitInstance() override;

private:
    void runInstallHook(const std::string& moduleName);
    bool startNormally();
    void showError(const std::string& message) const;

    std::vector<std::string> arguments_;
    std::string title_;
    std::unique_ptr<TraceFile> traceFile_;
    bool installHookMode_ = false;
    bool socketsStarted_ = false;
    std::optional<PlayerRun> run_;
};

} // namespace lumox::app
