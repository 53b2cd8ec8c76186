// The system commands a frame cannot carry out, greyed before its system menu is shown as a
// context menu (the real system menu is left as the system prepares it).
#pragma once

#include <windows.h>

#include <cstdint>

namespace lumox::options {

// Restore unless `restorable` (maximized or minimized); Size without a resizable border; Maximize
// without its icon or with no border; Minimize without its icon. The others are enabled.
void greyUnavailableCommands(HMENU menu, std::uint32_t borderStyle, std::uint32_t borderIcons, bool restorable);

} // namespace lumox::options
