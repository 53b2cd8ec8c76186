// The keyboard accelerator a menu caption names: the text after its first tab ("Save\tCTRL+S"),
// read with the hot-key text rules. The flags are those of an ACCEL entry, so the win32 side
// copies them as they are. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumox::ui {

inline constexpr std::uint8_t kAccelVirtualKey = 0x01;  // FVIRTKEY
inline constexpr std::uint8_t kAccelShift = 0x04;       // FSHIFT
inline constexpr std::uint8_t kAccelControl = 0x08;     // FCONTROL
inline constexpr std::uint8_t kAccelAlt = 0x10;         // FALT

struct MenuAccelerator {
    std::uint8_t flags = 0;  // kAccelVirtualKey and the modifiers
    std::uint16_t key = 0;   // virtual key
    bool operator==(const MenuAccelerator&) const = default;
};

// None for a caption without a tab, or whose tab part names no key.
std::optional<MenuAccelerator> AcceleratorOfCaption(std::string_view caption);

} // namespace lumox::ui
