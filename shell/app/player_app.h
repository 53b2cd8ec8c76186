// The player's application object: the start-up of an installation-hook run or of a normal
// start, and the clean-up at exit. Process-wide state of the run lives here.
#pragma once

#include "framework/app/win_app.h"
#include "shell/app/package_start.h"
#include "shell/app/run_package_key.h"
#include "shell/app/trace_file.h"
#include "hostlib/ui/application_profile.h"
#include "shell/mainframe/player_window.h"
#include "shell/objects/shell_services.h"
#include "shell/package/about_bitmap.h"
#include "shell/package/module_cache.h"
#include "shell/package/win32_host_system.h"
#include "shell/package/win32_resources.h"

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
    // One module queued by Lumox_AsynRun per idle pass.
    bool OnIdle(long count) override;

private:
    void runInstallHook(const std::string& moduleName);
    bool startNormally();
    void showError(const std::string& message) const;
    void connectShellObjects();
    void connectFrameMenus();

    std::vector<std::string> arguments_;
    std::string title_;
    std::unique_ptr<TraceFile> traceFile_;
    bool installHookMode_ = false;
    bool socketsStarted_ = false;
    bool exited_ = false;
    // The run's temporary folder removes itself through this at exit: it outlives the run.
    package::Win32HostSystem system_;
    std::optional<PlayerRun> run_;
    std::optional<RunPackageKey> packageKey_;  // installed while run_ holds the movie list
    std::optional<ui::RegistryApplicationProfile> profile_;  // installed while run_ is there
    package::Win32Resources resources_;
    std::unique_ptr<package::ModuleCache> modules_;
    std::optional<package::AboutBitmap> aboutBitmap_;  // written on the About box's first use
    mainframe::PlayerWindow window_;
    objects::ShellServices services_;  // installed while the frame is there
};

} // namespace lumox::app
