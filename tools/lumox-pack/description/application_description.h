// What a description file asks the packaging tool to build: the identifier, the settings record,
// the movie list, the additional files, the script modules, the menu trees, the About picture,
// the window masks and the Flash Player package. Texts are ANSI; paths of source files are resolved against the
// description's folder.
#pragma once

#include "hostlib/ui/menu_tree.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/settings_record.h"

#include <optional>
#include <string>
#include <vector>

namespace lumox::pack {

struct ModuleSource {
    std::string name;  // the LUMOX resource name
    std::string path;  // a .lxc module or .lxs source file
};

struct MenuSource {
    std::string name;                     // the MENUS resource name
    std::vector<ui::MenuTreeItem> items;  // the top-level items
};

struct MaskSource {
    std::string name;
    std::string path;  // empty: the entry carries no mask data
};

struct ApplicationDescription {
    std::string player;  // the player executable to copy; empty: the tool's default
    std::string identifier;
    package::SettingsRecord settings;
    std::string mainMovie;
    std::string packageKey;
    std::string filesFolder;  // empty: no additional-file store is appended
    std::vector<ModuleSource> modules;
    std::vector<MenuSource> menus;
    std::string aboutBitmap;  // empty: no About picture
    std::vector<MaskSource> masks;
    std::optional<package::FlashPlayerRecord> flashPlayer;
    int compression = -1;  // zlib level of the additional files; -1: zlib's default (6)
};

} // namespace lumox::pack
