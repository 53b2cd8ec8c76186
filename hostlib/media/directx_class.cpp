// DirectX: a class of class-object members; DirectX() and new DirectX() give the class value.
// The DirectDraw object lives in the class's state, one per engine, and goes with the class.
// Without a player host there is no main frame: the display modes and joysticks that need one
// give false and null.
#include "hostlib/media/directx_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/window/frame_window.h"
#include "hostlib/media/display_modes.h"
#include "hostlib/media/guid_text.h"
#include "hostlib/media/joystick_class.h"
#include "hostlib/media/joystick_device.h"
#include "hostlib/player/player_host.h"

#include <array>
#include <cstring>

namespace lumox {
namespace {

media::DisplayModes& Modes(NativeClass* cls) { return *static_cast<media::DisplayModes*>(ClassState(cls)); }
void ReleaseState(void* state) { delete static_cast<media::DisplayModes*>(state); }

HWND MainFrame() {
    PlayerHost* host = CurrentPlayerHost();
    return host != nullptr ? host->mainFrame().handle() : nullptr;
}

void SetDisplayMode(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto width = c.integer(1), height = c.integer(2), bits = c.integer(3);
    if (!width || !height || !bits || *width < 0 || *height < 0 || *bits < 0 || *width > 0xFFFFFFFFLL ||
        *height > 0xFFFFFFFFLL || *bits > 0xFFFFFFFFLL)
        return;
    c.result = Value::Boolean(Modes(c.cls).setMode(MainFrame(), static_cast<DWORD>(*width), static_cast<DWORD>(*height),
                                                   static_cast<DWORD>(*bits)));
}

void Restore(MethodCall& c) { c.result = Value::Boolean(Modes(c.cls).restore(MainFrame())); }

void CanSetDisplayMode(MethodCall& c) { c.result = Value::Boolean(Modes(c.cls).available()); }

void AcquireJoystick(MethodCall& c) {
    c.result = Value::Null();
    if (const auto guid = c.ansi(1)) c.result = AcquireJoystickValue(c.engine, *guid);
}

media::GuidParts PartsOf(const GUID& guid) {
    media::GuidParts parts;
    parts.data1 = guid.Data1;
    parts.data2 = guid.Data2;
    parts.data3 = guid.Data3;
    std::memcpy(parts.data4.data(), guid.Data4, parts.data4.size());
    return parts;
}

void Joysticks(PropertyCall& c) {
    ArrayRecord* list = NewArray(c.engine);
    c.cell = Value::Array(list);
    const std::vector<media::JoystickEntry> found = media::AttachedJoysticks();
    for (std::size_t i = 0; i < found.size(); ++i) {
        ScriptObject* entry = NewObject(c.engine);
        ArrayPut(c.engine, list, i, Value::Object(entry));
        ObjectPut(c.engine, entry, Intern(c.engine, "name"), StringFromAnsi(c.engine, found[i].name));
        ObjectPut(c.engine, entry, Intern(c.engine, "guid"), StringFromAnsi(c.engine, media::GuidText(PartsOf(found[i].guid))));
    }
}

constexpr Receiver kClass = Receiver::Both;

constexpr std::array kMembers{
    Method("setDisplayMode", SetDisplayMode, kClass),
    Method("restore", Restore, kClass),
    Method("canSetDisplayMode", CanSetDisplayMode, kClass),
    Method("acquireJoystick", AcquireJoystick, kClass),
    Getter("joysticks", Joysticks, kClass),
};

constexpr ClassDefinition kDirectX{
    .name = "DirectX",
    .text = "[object DirectX]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .releaseState = ReleaseState,
};

} // namespace

void RegisterDirectXClasses(Engine& engine) {
    SetClassState(BindClass(engine, kDirectX), new media::DisplayModes);
    RegisterJoystickClass(engine);
}

} // namespace lumox
