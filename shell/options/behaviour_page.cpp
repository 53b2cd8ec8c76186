#include "shell/options/options_pages.h"

#include "shell/options/options_resources.h"
#include "shell/options/page_controls.h"

namespace lumox::options {
namespace {

struct FlagControl {
    int id;
    std::uint32_t package::SettingsRecord::*field;
    std::uint32_t bit;
};

constexpr FlagControl kFlags[] = {
    {LUMOX_ALWAYS_ON_TOP, &package::SettingsRecord::behaviour, 0x100},
    {LUMOX_SYSTEM_TRAY, &package::SettingsRecord::behaviour, 0x1000},
    {LUMOX_START_MINIMIZED, &package::SettingsRecord::behaviour, 0x10},
    {LUMOX_AUTO_PLAY, &package::SettingsRecord::behaviour, 0x1},
    {LUMOX_APPLICATION_ICON, &package::SettingsRecord::behaviour, 0x2},
    {LUMOX_MENU_CONFIGURE, &package::SettingsRecord::contextMenu, 0x1},
    {LUMOX_MENU_FLASH_PLAYER, &package::SettingsRecord::contextMenu, 0x10},
    {LUMOX_MENU_ABOUT, &package::SettingsRecord::contextMenu, 0x100},
    {LUMOX_MENU_HELP, &package::SettingsRecord::contextMenu, 0x1000},
};

} // namespace

void BehaviourPage::show() {
    for (const FlagControl& f : kFlags) showFlag(handle(), f.id, copy_.*f.field, f.bit);
}

void BehaviourPage::store() {
    for (const FlagControl& f : kFlags) copy_.*f.field = readFlag(handle(), f.id, copy_.*f.field, f.bit);
}

} // namespace lumox::options
