/*
 * Tests Esc first, whatever modifiers are held, then the hot key. With hotKeyModifiers 0x3, Shift
 * alone fails, while Shift+Ctrl passes, as does Shift+Ctrl+Alt.
 */
#include "shell/mainframe/layout/exit_keys.h"

namespace lumox::mainframe {

bool isExitKey(const ExitKeySettings& settings, unsigned virtualKey, const ModifiersDown& down) {
    if ((settings.exitKeys & kExitOnEscape) && virtualKey == kVirtualKeyEscape) return true;
    if (!(settings.exitKeys & kExitOnHotKey) || virtualKey != settings.hotKeyCode) return false;
    const std::uint16_t named = settings.hotKeyModifiers;
    if ((named & kModifierShift) && !down.shift) return false;
    if ((named & kModifierCtrl) && !down.ctrl) return false;
    if ((named & kModifierAlt) && !down.alt) return false;
    return true;
}

} // namespace lumox::mainframe
