// Behaviour: autoplay, the minimized start and always-on-top. The notification icon and the
// context menu's items belong with the objects that own the icon and the menus: they add their
// members to this class's table.
#include "engine/binding/class_binding.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"

#include <array>

namespace lumox::objects {
namespace {

using package::SettingsRecord;

constexpr std::uint32_t kAutoPlay = 0x1, kStartMinimized = 0x10, kAlwaysOnTop = 0x100;

void SetAutoPlay(PropertyCall& c) { StoreFlag<&SettingsRecord::behaviour, kAutoPlay>(c); }

template <std::uint32_t Bit>
void SetAndApply(PropertyCall& c) {
    if (StoreFlag<&SettingsRecord::behaviour, Bit>(c)) ReapplyBehaviour();
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("bAutoPlay", GetFlag<&SettingsRecord::behaviour, kAutoPlay>, SetAutoPlay, kClass),
    Property("bStartMinimized", GetFlag<&SettingsRecord::behaviour, kStartMinimized>, SetAndApply<kStartMinimized>, kClass),
    Property("bAlwaysOnTop", GetFlag<&SettingsRecord::behaviour, kAlwaysOnTop>, SetAndApply<kAlwaysOnTop>, kClass),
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
