// The exit-key test on a key-up message, with the modifiers read through GetKeyState; posts
// WM_CLOSE to the application's main window when the key is an exit key.
#pragma once

#include "shell/package/settings_record.h"

namespace lumox::mainframe {

bool testExitKey(const package::SettingsRecord& settings, unsigned virtualKey);

} // namespace lumox::mainframe
