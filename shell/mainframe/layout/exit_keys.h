// The exit-key test: Esc when exitKeys has 0x1; the hot key when exitKeys has 0x10 and every
// modifier the settings name is down (modifiers they do not name are not looked at).
#pragma once

#include <cstdint>

namespace lumox::mainframe {

constexpr std::uint32_t kExitOnEscape = 0x1;
constexpr std::uint32_t kExitOnHotKey = 0x10;
constexpr std::uint16_t kModifierShift = 0x1, kModifierCtrl = 0x2, kModifierAlt = 0x4;
constexpr unsigned kVirtualKeyEscape = 0x1B;

struct ExitKeySettings {
    std::uint32_t exitKeys = 0;
    std::uint16_t hotKeyCode = 0;
    std::uint16_t hotKeyModifiers = 0;
};

struct ModifiersDown {
    bool shift = false, ctrl = false, alt = false;
};

bool isExitKey(const ExitKeySettings& settings, unsigned virtualKey, const ModifiersDown& down);

} // namespace lumox::mainframe
