// Behaviour: autoplay, the minimized start, always-on-top and the notification icon. The context
// menu's items belong with the object that owns the menus: it adds its members to this table.
#include "engine/binding/class_binding.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"
#include "shell/objects/tray_icon.h"
#include "shell/objects/shell_services.h"

#include <array>

namespace lumox::objects {
namespace {

using package::SettingsRecord;

constexpr std::uint32_t kAutoPlay = 0x1, kTrayIsApplicationIcon = 0x2, kStartMinimized = 0x10, kAlwaysOnTop = 0x100,
                        kShowInSystemTray = 0x1000;
constexpr UINT kApplicationIcon = 128;

void SetAutoPlay(PropertyCall& c) { StoreFlag<&SettingsRecord::behaviour, kAutoPlay>(c); }

template <std::uint32_t Bit>
void SetAndApply(PropertyCall& c) {
    if (StoreFlag<&SettingsRecord::behaviour, Bit>(c)) ReapplyBehaviour();
}

// True also makes the application's icon the tray icon and shows it; false removes the icon.
void SetShowInSystemTray(PropertyCall& c) {
    if (!StoreFlag<&SettingsRecord::behaviour, kShowInSystemTray>(c)) return;
    SettingsRecord& s = *WritableSettings();
    if (s.behaviour & kShowInSystemTray) {
        s.behaviour |= kTrayIsApplicationIcon;
        ShowApplicationTrayIcon(kApplicationIcon);
    } else {
        RemoveTrayIcon();
    }
}

constexpr std::uint32_t kMenuNotExtended = 0x2;

void RebuildMenus() {
    if (ShellServices* services = CurrentShellServices(); services && services->rebuildMenus) services->rebuildMenus();
}

// Whether the custom items may be added: contextMenu's 0x2 bit, inverted.
void SetAllowExtendContextMenu(PropertyCall& c) {
    package::SettingsRecord* s = WritableSettings();
    const std::optional<bool> allow = FlagOf(c.cell);
    if (s == nullptr || !allow) return;
    s->contextMenu = *allow ? (s->contextMenu & ~kMenuNotExtended) : (s->contextMenu | kMenuNotExtended);
    RebuildMenus();
}

// Items are added to those selected already, never removed.
void SetExtendContextMenu(PropertyCall& c) {
    package::SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_INTEGER || c.cell.as.integer < 0) return;
    s->contextMenu |= static_cast<std::uint32_t>(c.cell.as.integer);
    RebuildMenus();
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("bAutoPlay", GetFlag<&SettingsRecord::behaviour, kAutoPlay>, SetAutoPlay, kClass),
    Property("bStartMinimized", GetFlag<&SettingsRecord::behaviour, kStartMinimized>, SetAndApply<kStartMinimized>, kClass),
    Property("bAlwaysOnTop", GetFlag<&SettingsRecord::behaviour, kAlwaysOnTop>, SetAndApply<kAlwaysOnTop>, kClass),
    Property("bShowInSystemTray", GetFlag<&SettingsRecord::behaviour, kShowInSystemTray>, SetShowInSystemTray, kClass),
    Property("bAllowExtendContextMenu", GetFlag<&SettingsRecord::contextMenu, kMenuNotExtended, true>,
             SetAllowExtendContextMenu, kClass),
    Property("extendContextMenu", GetField<std::uint32_t, &SettingsRecord::contextMenu>, SetExtendContextMenu, kClass),
};

constexpr std::array<GlobalConstant, 4> kConstants{{
    {"$CMCONFIGURE", 0x1}, {"$CMFLASHPLAY", 0x10}, {"$CMABOUT", 0x100}, {"$CMHELP", 0x1000},
}};

constexpr ClassDefinition kBehaviour{
    .name = "_Behaviour_",
    .text = "[object Behaviour]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .constants = kConstants,
};

} // namespace

void RegisterBehaviourClass(Engine& engine) { BindClass(engine, kBehaviour); }

} // namespace lumox::objects
