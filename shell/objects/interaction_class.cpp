// Interaction: the mouse-button, key and exit-key settings, the hot key as text, and the system
// locks, whose every write undoes the locks in force and applies the new ones.
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"
#include "hostlib/system/hot_key_text.h"
#include "hostlib/system/windows_key_name.h"
#include "shell/objects/settings_classes.h"
#include "shell/objects/settings_property.h"
#include "shell/objects/shell_services.h"

#include <array>
#include <cstring>

namespace lumox::objects {
namespace {

using package::SettingsRecord;

constexpr std::uint32_t kLockAltTab = 0x1, kLockCursor = 0x10, kLockScreenSaver = 0x100;

template <std::uint32_t SettingsRecord::*F>
void SetInteger(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s != nullptr && c.cell.tag == TAG_INTEGER) s->*F = static_cast<std::uint32_t>(c.cell.as.integer);
}

void HotKey(PropertyCall& c) {
    const SettingsRecord* s = WritableSettings();
    if (s == nullptr) return;
    const auto word = static_cast<std::uint16_t>((s->hotKeyModifiers & 0xFF) << 8 | (s->hotKeyCode & 0xFF));
    c.cell = StringFromAnsi(c.engine, system::HotKeyText(word, system::WindowsKeyName));
}
// A text naming a key and a modifier sets both bytes; "None" clears them; other texts are ignored.
void SetHotKey(PropertyCall& c) {
    SettingsRecord* s = WritableSettings();
    if (s == nullptr || c.cell.tag != TAG_STRING) return;
    const std::string text = StringToAnsi(c.cell);
    if (_stricmp(text.c_str(), "None") == 0) {
        s->hotKeyCode = 0;
        s->hotKeyModifiers = 0;
        return;
    }
    const system::HotKey hotKey = system::ParseHotKeyText(text);
    if (!hotKey.complete()) return;
    s->hotKeyCode = hotKey.key;
    s->hotKeyModifiers = hotKey.modifiers;
}

template <std::uint32_t Bit>
void SetLock(PropertyCall& c) {
    if (!StoreFlag<&SettingsRecord::systemLocks, Bit>(c)) return;
    ShellServices* services = CurrentShellServices();
    if (services != nullptr && services->reapplySystemLocks) services->reapplySystemLocks(services->settings->systemLocks);
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Property("lBtnClk", GetField<std::uint32_t, &SettingsRecord::leftButton>, SetInteger<&SettingsRecord::leftButton>, kClass),
    Property("rBtnClk", GetField<std::uint32_t, &SettingsRecord::rightButton>, SetInteger<&SettingsRecord::rightButton>, kClass),
    Property("keyPress", GetField<std::uint32_t, &SettingsRecord::keyPress>, SetInteger<&SettingsRecord::keyPress>, kClass),
    Property("exitKeys", GetField<std::uint32_t, &SettingsRecord::exitKeys>, SetInteger<&SettingsRecord::exitKeys>, kClass),
    Property("hotKey", HotKey, SetHotKey, kClass),
    Property("bDisableAltTab", GetFlag<&SettingsRecord::systemLocks, kLockAltTab>, SetLock<kLockAltTab>, kClass),
    Property("bDisableCursor", GetFlag<&SettingsRecord::systemLocks, kLockCursor>, SetLock<kLockCursor>, kClass),
    Property("bDisableScr", GetFlag<&SettingsRecord::systemLocks, kLockScreenSaver>, SetLock<kLockScreenSaver>, kClass),
};

constexpr std::array<GlobalConstant, 11> kConstants{{
    {"$LBSEND", 0}, {"$LBDRAG", 1}, {"$LBIGNORE", 2},
    {"$RBSEND", 0}, {"$RBCONTEXTMENU", 1}, {"$RBIGNORE", 2},
    {"$KPSEND", 0x1}, {"$KPIGNORE", 0x10}, {"$KPDISABLEWINDOWKEYS", 0x100},
    {"$EKESC", 0x1}, {"$EKHOTKEY", 0x10},
}};

constexpr ClassDefinition kInteraction{
    .name = "_Interaction_",
    .text = "[object Interaction]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .constants = kConstants,
};

} // namespace

void RegisterInteractionClass(Engine& engine) { BindClass(engine, kInteraction); }

} // namespace lumox::objects
