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
    const bool active = GetActiveWindow() == window;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    frame->applyStyles(*WritableSettings());  // hides the window
    if (!visible) return;
    // An active window is active again (the keyboard stays with it); another one stays behind.
    const bool minimized = placement.showCmd == SW_SHOWMINIMIZED, maximized = placement.showCmd == SW_SHOWMAXIMIZED;
    placement.showCmd = minimized ? SW_SHOWMINNOACTIVE : maximized ? SW_SHOWMAXIMIZED : active ? SW_SHOWNORMAL : SW_SHOWNA;
    SetWindowPlacement(window, &placement);
    if (active && !minimized) {
        SetActiveWindow(window);
        if (frame->control.exists()) frame->control.focus();
    }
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
