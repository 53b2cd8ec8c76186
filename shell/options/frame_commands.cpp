#include "shell/options/frame_commands.h"

#include "shell/options/custom_menu_items.h"
#include "shell/options/help_command.h"
#include "shell/options/menu_greying.h"

namespace lumox::options {
namespace {

constexpr std::uint32_t kMiscHelpFile = 0x1000;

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
