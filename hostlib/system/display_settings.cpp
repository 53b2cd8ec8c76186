/*
 * Turns the system's mode structures into script objects, and an object back into a mode change.
 * One table pairs each property name with its DEVMODEA member and flag, so reading and changing
 * walk the same four fields. Each call asks the system afresh; nothing is kept between calls.
 */
#include "hostlib/system/display_settings.h"

#include "engine/arrays/array_record.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/symbols/symbol_table.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace lumox::system {
namespace {

// A display that never stops listing modes cannot hold the player.
constexpr DWORD kMaxModes = 4096;

struct Field {
    std::string_view name;
    DWORD DEVMODEA::*member;
    DWORD flag;
};
// Row order is the order in which ModeObject puts the properties.
const std::array<Field, 4> kFields{{
    {"bitsPerPel", &DEVMODEA::dmBitsPerPel, DM_BITSPERPEL},
    {"pelsWidth", &DEVMODEA::dmPelsWidth, DM_PELSWIDTH},
    {"pelsHeight", &DEVMODEA::dmPelsHeight, DM_PELSHEIGHT},
    {"displayFrequency", &DEVMODEA::dmDisplayFrequency, DM_DISPLAYFREQUENCY},
}};

// Clears the structure first, so nothing from the previous index shows through, and sets dmSize,
// which the call needs.
bool ReadMode(DWORD index, DEVMODEA& mode) {
    mode = DEVMODEA{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsA(nullptr, index, &mode) != 0;
}

Value ModeObject(Engine& engine, const DEVMODEA& mode) {
    ScriptObject* object = NewObject(engine);
    for (const Field& field : kFields) {
        ObjectPut(engine, object, Intern(engine, field.name), Value::Integer(mode.*field.member));
    }
    return Value::Object(object);
}

} // namespace

Value DisplayModes(Engine& engine) {
    ArrayRecord* modes = NewArray(engine);
    DEVMODEA mode;
    for (DWORD i = 0; i < kMaxModes && ReadMode(i, mode); ++i) ArrayPut(engine, modes, i, ModeObject(engine, mode));
    return Value::Array(modes);
}

Value CurrentDisplayMode(Engine& engine) {
    DEVMODEA mode;
    if (!ReadMode(ENUM_CURRENT_SETTINGS, mode)) return Value::Null();
    return ModeObject(engine, mode);
}

void ChangeDisplayMode(Engine& engine, const Value& value) {
    if (value.tag != TAG_OBJECT) return;
    ScriptObject* object = value.as.object;
    DEVMODEA mode;
    // With no current mode to start from, an empty structure still carries the size the change
    // call needs.
    if (!ReadMode(ENUM_CURRENT_SETTINGS, mode)) {
        mode = DEVMODEA{};
        mode.dmSize = sizeof mode;
    }
    // The system looks at the marked fields, so the flags ReadMode brought in are dropped: an
    // object with just pelsWidth marks DM_PELSWIDTH alone.
    mode.dmFields = 0;
    for (const Field& field : kFields) {
        Value x;
        if (!ObjectGet(engine, object, Intern(engine, field.name), x)) continue;
        mode.*field.member = static_cast<DWORD>(ToInt32(engine, x));
        mode.dmFields |= field.flag;
    }
    const SymbolId testId = Intern(engine, "test");
    Value test;
    // An object without `test` applies the mode at once.
    const bool onlyTest = ObjectGet(engine, object, testId, test) && ToBoolean(test);
    const LONG code = ChangeDisplaySettingsA(&mode, onlyTest ? CDS_TEST : CDS_UPDATEREGISTRY);
    ObjectPut(engine, object, testId, Value::Integer(code));
}

} // namespace lumox::system
