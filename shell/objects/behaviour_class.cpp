// Behaviour: autoplay, the minimized start, always-on-top and the notification icon. The context
// menu's items belong with the object that owns the menus: it adds its members to this table.
#include "engine/binding/class_binding.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"
#include "shell/objects/tray_icon.h"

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

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("bAutoPlay", GetFlag<&SettingsRecord::behaviour, kAutoPlay>, SetAutoPlay, kClass),
    Property("bStartMinimized", GetFlag<&SettingsRecord::behaviour, kStartMinimized>, SetAndApply<kStartMinimized>, kClass),
    Property("bAlwaysOnTop", GetFlag<&SettingsRecord::behaviour, kAlwaysOnTop>, SetAndApply<kAlwaysOnTop>, kClass),
    Property("bShowInSystemTray", GetFlag<&SettingsRecord::behaviour, kShowInSystemTray>, SetShowInSystemTray, kClass),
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
