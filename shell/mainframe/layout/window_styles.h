// The frame's window styles from the appearance settings: which bits to clear and which to set,
// for the style and the extended style. Used for the creation styles and by applyStyles.
#pragma once

#include <cstdint>

namespace lumox::mainframe {

// borderStyle bits
constexpr std::uint32_t kBorderNone = 0x1;
constexpr std::uint32_t kBorderSingle = 0x10;
constexpr std::uint32_t kBorderResizable = 0x100;
constexpr std::uint32_t kBorderSmallCaption = 0x1000;
constexpr std::uint32_t kBorderNoTaskbarButton = 0x10000;
// borderIcons bits
constexpr std::uint32_t kIconMaximize = 0x1;
constexpr std::uint32_t kIconMinimize = 0x10;
constexpr std::uint32_t kIconSystemMenu = 0x100;
constexpr std::uint32_t kIconHelp = 0x1000;

struct StyleChange {
    std::uint32_t clear = 0, set = 0;
    std::uint32_t exClear = 0, exSet = 0;

    std::uint32_t applyTo(std::uint32_t style) const { return (style & ~clear) | set; }
    std::uint32_t applyToEx(std::uint32_t exStyle) const { return (exStyle & ~exClear) | exSet; }
    bool operator==(const StyleChange&) const = default;
};

StyleChange computeStyles(std::uint32_t borderStyle, std::uint32_t borderIcons);

} // namespace lumox::mainframe
