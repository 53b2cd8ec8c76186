// The script menus' side of the main frame, process-wide so the shell reaches them without
// knowing the Menu class: the frame routes its WM_COMMAND, WM_INITMENUPOPUP and key messages
// here. Every handler runs through the player host (a close request waits for it).
#pragma once

#include <windows.h>

namespace lumox::ui {

// A WM_COMMAND id: true when it is a script menu command, whose onCommand handler then ran (or
// there was none); false leaves the command to the frame.
bool RunMenuCommand(UINT id);

// WM_INITMENUPOPUP: onUpdateItem for each script command item of the pop-up, its answer applied.
void UpdateMenuPopup(HMENU popup);

// A key message given to the accelerator tables of every live Menu, in creation order; true when
// one of them took it (its WM_COMMAND went to `frame`).
bool TranslateMenuAccelerators(HWND frame, MSG& message);

// The icon of a script menu command, for owner drawing; null when it has none.
HICON MenuCommandIcon(UINT id);

} // namespace lumox::ui
