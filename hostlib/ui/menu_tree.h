// A packaged menu tree: the record a MENUS resource holds once inflated, as a plain tree, with
// its reader and its writer (the packaging tool writes with the one, Menu.load reads with the
// other). Numbers are unsigned 32-bit little-endian; a text is a u32 count of UTF-16 units
// followed by the units (the writer counts a closing NUL, as packaged texts do; the reader ends a
// text at its first NUL), held here as ANSI. The record: three numbers and three texts of a
// header, then the count of top-level items and the items. An item: its flags, two reserved
// numbers, its command name, caption and icon file, and for a sub-menu its child count and
// children. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumox::ui {

inline constexpr std::uint32_t kMenuItemSeparator = 0x01;
inline constexpr std::uint32_t kMenuItemSubMenu = 0x02;
inline constexpr std::uint32_t kMenuItemDisabled = 0x04;
inline constexpr std::uint32_t kMenuItemChecked = 0x08;
inline constexpr std::uint32_t kMenuItemGrayed = 0x10;
inline constexpr std::uint32_t kMenuItemDefault = 0x40;

// Sub-menus nest at most this deep (top-level items are at depth 1); no real menu comes close.
inline constexpr std::size_t kMaxMenuTreeDepth = 32;

struct MenuTreeItem {
    std::uint32_t flags = 0;
    std::string commandName;  // ignored for separators and sub-menus
    std::string caption;      // a tab separates an accelerator text
    std::string iconFile;     // empty: none
    std::vector<MenuTreeItem> children;  // only for a sub-menu

    bool isSubMenu() const { return (flags & kMenuItemSubMenu) != 0; }
    bool operator==(const MenuTreeItem&) const = default;
};

struct MenuTree {
    std::uint32_t header[3] = {0, 0, 0};  // not used
    std::string headerTexts[3];           // not used
    std::vector<MenuTreeItem> items;
    bool operator==(const MenuTree&) const = default;
};

struct MenuTreeReading {
    std::optional<MenuTree> tree;  // none when the bytes are refused
    std::string error;             // why they were
};

// Counts and lengths are checked against the bytes left before anything is made; nesting deeper
// than kMaxMenuTreeDepth is refused; bytes after the tree are ignored.
MenuTreeReading ReadMenuTree(std::span<const std::uint8_t> bytes);

// The record of a tree; texts the ANSI code page holds come back from the reader unchanged.
std::vector<std::uint8_t> WriteMenuTree(const MenuTree& tree);

// How deep the items nest (1 for a flat list, 0 for none).
std::size_t MenuTreeDepth(const std::vector<MenuTreeItem>& items);

} // namespace lumox::ui
