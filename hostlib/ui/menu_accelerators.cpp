/*
 * Turns the part of a menu caption after its first tab into an accelerator, translating the parsed
 * hot key's modifier bits one by one into ACCEL flags.
 */
#include "hostlib/ui/menu_accelerators.h"

#include "hostlib/system/hot_key_text.h"

namespace lumox::ui {

std::optional<MenuAccelerator> AcceleratorOfCaption(std::string_view caption) {
    const std::size_t tab = caption.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const system::HotKey hotKey = system::ParseHotKeyText(caption.substr(tab + 1));
    if (hotKey.key == 0) return std::nullopt;
    MenuAccelerator accelerator;
    accelerator.key = hotKey.key;
    // Without this flag the system would take the key as a character code.
    accelerator.flags = kAccelVirtualKey;
    if (hotKey.modifiers & system::kHotKeyControl) accelerator.flags |= kAccelControl;
    if (hotKey.modifiers & system::kHotKeyAlt) accelerator.flags |= kAccelAlt;
    if (hotKey.modifiers & system::kHotKeyShift) accelerator.flags |= kAccelShift;
    return accelerator;
}

} // namespace lumox::ui
