/*
 * Feeds the current modifier state and the exit-key settings to isExitKey and answers whether the
 * key matched, even when there is no main window to close.
 */
#include "shell/mainframe/exit_key_test.h"

#include "framework/app/win_app.h"
#include "shell/mainframe/layout/exit_keys.h"

#include <windows.h>

namespace lumox::mainframe {

bool testExitKey(const package::SettingsRecord& settings, unsigned virtualKey) {
    // The high bit is "down now"; the low bit is only the toggle state.
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    const ModifiersDown modifiers{down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU)};
    if (!isExitKey({settings.exitKeys, settings.hotKeyCode, settings.hotKeyModifiers}, virtualKey, modifiers))
        return false;
    auto* app = framework::WinApp::current();
    framework::Window* main = app ? app->mainWindow() : nullptr;
    // Posted, so the close is not handled inside the current key message.
    if (main && main->handle()) PostMessageW(main->handle(), WM_CLOSE, 0, 0);
    return true;
}

} // namespace lumox::mainframe
