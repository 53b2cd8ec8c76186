// The frame's custom system commands (the About box, help) and its custom menu items, as the
// player runs them. The modal windows run inside a script-call scope of the frame's bridge, so
// that a close requested meanwhile ends them first and waits until they are gone.
#pragma once

#include "shell/mainframe/main_frame.h"
#include "shell/options/about_box.h"

#include <windows.h>

#include <functional>
#include <string>

namespace lumox::options {

struct FrameCommandSources {
    HINSTANCE resources = nullptr;              // menus, the About box and the options pages
    std::function<std::string()> helpPath;      // the application's help file
    std::function<AboutSources()> aboutSources;

    // The options dialog: the run's record it replaces after OK, the folder of the packaged
    // masks, and what is re-applied outside the frame, in the order the frame calls them.
    package::SettingsRecord* settings = nullptr;
    std::string temporaryFolder;
    std::function<void(const package::SettingsRecord&)> saveSettings;  // "Options" in the profile
    std::function<void(std::uint32_t systemLocks)> reapplySystemLocks;
    std::function<void()> updateHelpFilePath;
    std::function<void(bool muted)> setMuted;
    // The notification icon: removed without behaviour 0x1000, otherwise shown with the caption.
    std::function<void()> updateNotificationIcon;
};

// True when `command` was one of the frame's custom commands (it has been carried out).
bool runFrameCommand(mainframe::CMainFrame& frame, UINT command, const FrameCommandSources& sources);

// The custom items of the frame's system menu from its contextMenu setting.
void rebuildFrameMenus(mainframe::CMainFrame& frame, HINSTANCE resources);

// Greys what the frame cannot do in its system menu about to be shown as a context menu.
void greyFrameContextMenu(const mainframe::CMainFrame& frame, HMENU menu);

} // namespace lumox::options
