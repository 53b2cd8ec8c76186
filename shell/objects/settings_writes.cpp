#include "shell/objects/settings_writes.h"

#include "shell/mainframe/main_frame.h"
#include "shell/objects/shell_services.h"

namespace lumox::objects {
namespace {

// The frame, once start-up has shown it.
mainframe::CMainFrame* ShownFrame() {
    ShellServices* services = CurrentShellServices();
    if (services == nullptr || services->settings == nullptr || !services->shown()) return nullptr;
    return CurrentFrame();
}

} // namespace

package::SettingsRecord* WritableSettings() {
    ShellServices* services = CurrentShellServices();
    return services != nullptr ? services->settings : nullptr;
}

std::string SettingsText(std::string text) {
    if (text.size() > kSettingsTextLimit) text.resize(kSettingsTextLimit);
    return text;
}

void ReapplyStyles() {
    mainframe::CMainFrame* frame = ShownFrame();
    if (frame == nullptr) return;
    HWND window = frame->handle();
    const bool visible = IsWindowVisible(window) != FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    frame->applyStyles(*WritableSettings());  // hides the window
    if (!visible) return;
    placement.showCmd = placement.showCmd == SW_SHOWMINIMIZED ? SW_SHOWMINNOACTIVE
                      : placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNA;
    SetWindowPlacement(window, &placement);
}

void ReapplySizeAndShape() {
    if (mainframe::CMainFrame* frame = ShownFrame()) frame->applySizeAndShape(*WritableSettings());
}

void ReapplyShape() {
    if (mainframe::CMainFrame* frame = ShownFrame()) frame->applyShape(*WritableSettings());
}

void ReapplyBehaviour() {
    if (mainframe::CMainFrame* frame = ShownFrame()) frame->applyBehaviour(WritableSettings()->behaviour, IsWindowVisible(frame->handle()) != FALSE);
}

} // namespace lumox::objects
