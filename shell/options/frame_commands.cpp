#include "shell/options/frame_commands.h"

#include "shell/options/custom_menu_items.h"
#include "shell/options/help_command.h"
#include "shell/options/menu_greying.h"
#include "shell/options/options_dialog.h"

namespace lumox::options {
namespace {

constexpr std::uint32_t kMiscHelpFile = 0x1000, kMiscMute = 0x100;

void runOptions(mainframe::CMainFrame& frame, const FrameCommandSources& sources) {
    if (sources.settings == nullptr) return;
    COptDialog dialog(sources.resources, sources.temporaryFolder);
    {
        // A close requested meanwhile cancels the sheet (nothing changes), then closes.
        bridge::Bridge::CallScope scope(frame.bridge());
        if (dialog.doModal(frame.handle(), *sources.settings) != IDOK) return;
    }
    if (!IsWindow(frame.handle())) return;
    package::SettingsRecord& s = *sources.settings;
    s = dialog.edited();
    if (sources.saveSettings) sources.saveSettings(s);
    frame.applyStyles(s);
    frame.applySizeAndShape(s);
    if (sources.reapplySystemLocks) sources.reapplySystemLocks(s.systemLocks);
    frame.applyBehaviour(s.behaviour, true);
    rebuildFrameMenus(frame, sources.resources);
    if (sources.updateHelpFilePath) sources.updateHelpFilePath();
    SendMessageW(frame.handle(), mainframe::kMessageBackgroundColour, 0, 0);
    if (sources.setMuted) sources.setMuted((s.miscFlags & kMiscMute) != 0);
    frame.measureAspectRatio();
    if (sources.updateNotificationIcon) sources.updateNotificationIcon();
}

} // namespace

bool runFrameCommand(mainframe::CMainFrame& frame, UINT command, const FrameCommandSources& sources) {
    switch (command) {
    case kCommandAbout: {
        bridge::Bridge::CallScope scope(frame.bridge());
        AboutSources about;
        if (sources.aboutSources)
            about = sources.aboutSources();
        else
            about.settings = &frame.settings();
        AboutBox box(sources.resources, std::move(about));
        box.doModal(frame.handle());
        return true;
    }
    case kCommandOptions:
        runOptions(frame, sources);
        return true;
    case kCommandHelp:
        if ((frame.settings().miscFlags & kMiscHelpFile) && sources.helpPath) showHelp(frame.handle(), sources.helpPath());
        return true;
    default:
        return false;
    }
}

void rebuildFrameMenus(mainframe::CMainFrame& frame, HINSTANCE resources) {
    rebuildMenus(GetSystemMenu(frame.handle(), FALSE), frame.systemMenuBase, frame.settings().contextMenu, resources);
}

void greyFrameContextMenu(const mainframe::CMainFrame& frame, HMENU menu) {
    HWND window = frame.handle();
    greyUnavailableCommands(menu, frame.settings().borderStyle, frame.settings().borderIcons,
                            IsZoomed(window) || IsIconic(window));
}

} // namespace lumox::options
