// The screen-saver program: read from "SYSTEM.INI" [boot] on the 95 family and from
// HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" (which wins), and set to an existing file.
#pragma once

#include <optional>
#include <string>

namespace lumox::system {

// The program path; none when no screen saver is set (an empty value counts as none).
std::optional<std::string> ScreenSaverPath(bool family95);
// Accepts only a file that GetShortPathNameA finds (a path of at most 260 characters). Stores
// the long path in "SYSTEM.INI" on the 95 family, else the short path as REG_SZ; after a stored
// short path it tells every window of the change (without waiting on a window that has stopped
// responding) and turns the screen saver on. False when nothing changed.
bool SetScreenSaverPath(const std::string& path, bool family95);

} // namespace lumox::system
