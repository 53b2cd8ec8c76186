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
    HINSTANCE resources = nullptr;              // menus 130 and 133, dialog 3000
    std::function<std::string()> helpPath;      // the application's help file
    std::function<AboutSources()> aboutSources;
};

// True when `command` was one of the frame's custom commands (it has been carried out).
bool runFrameCommand(mainframe::CMainFrame& frame, UINT command, const FrameCommandSources& sources);

// The custom items of the frame's system menu from its contextMenu setting.
void rebuildFrameMenus(mainframe::CMainFrame& frame, HINSTANCE resources);

// Greys what the frame cannot do in its system menu about to be shown as a context menu.
void greyFrameContextMenu(const mainframe::CMainFrame& frame, HMENU menu);

} // namespace lumox::options
