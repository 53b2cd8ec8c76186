// The frame's custom menu items: the ones appended to the system menu (which is also the
// right-click menu) by the contextMenu setting, and the notification icon's menu. The texts come
// from menu resources 130 and 133 by position.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace lumox::options {

// contextMenu bits
constexpr std::uint32_t kMenuConfigure = 0x1;
constexpr std::uint32_t kMenuNotExtended = 0x2;
constexpr std::uint32_t kMenuFlashPlayer = 0x10;
constexpr std::uint32_t kMenuAbout = 0x100;
constexpr std::uint32_t kMenuHelp = 0x1000;
constexpr std::uint32_t kMenuSelectable = kMenuConfigure | kMenuFlashPlayer | kMenuAbout | kMenuHelp;

// The frame's own system commands and the notification menu's commands.
constexpr UINT kCommandOptions = 0x8009;
constexpr UINT kCommandHelp = 0x800A;
constexpr UINT kCommandAbout = 0x800C;
constexpr UINT kCommandShowHide = 0x8010;
constexpr UINT kCommandClose = 8;

// Deletes the items at positions >= `systemMenuBase`, then appends the items `contextMenu`
// selects (none with kMenuNotExtended). `resources` holds menu 130.
void rebuildMenus(HMENU systemMenu, int systemMenuBase, std::uint32_t contextMenu, HINSTANCE resources);

// Appends the selected items to `menu` (no leading separator); how many were appended.
int appendCustomItems(HMENU menu, std::uint32_t contextMenu, HINSTANCE resources);

enum class FrameState { Hidden, Shown, Minimized };
FrameState frameStateOf(HWND frame);

// The notification icon's menu for a frame in `state` with `caption`: the show/hide/restore item
// (the default item), a separator, the custom items, a separator when there were any, "&Close".
// Null when menu 133 is missing. The caller destroys it.
HMENU buildNotificationMenu(FrameState state, const std::string& caption, std::uint32_t contextMenu,
                            HINSTANCE resources);

} // namespace lumox::options
