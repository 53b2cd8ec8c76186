#include "shell/objects/bound_variables.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/conversions/conversions.h"
#include "shell/objects/binding_tables.h"
#include "shell/objects/flash_player_class.h"
#include "shell/objects/movie_clip_class.h"
#include "shell/objects/movie_values.h"
#include "shell/objects/shell_globals.h"

namespace lumox::objects {
namespace {

constexpr std::string_view kBoundValuesGlobal = "$_KAVREL_FLASHPLAYER_BOUND_";

// The array of bound values by slot, made on first use.
ArrayRecord* BoundValues(Engine& engine) {
    Value& kept = ShellGlobal(engine, kBoundValuesGlobal);
    if (kept.tag != TAG_ARRAY) kept = Value::Array(NewArray(engine));
    return kept.as.array;
}

std::wstring ControlPath(std::u16string_view path) { return std::wstring(path.begin(), path.end()); }

} // namespace

void BindMovieVariable(Engine& engine, std::u16string_view path) {
    BindingTables* tables = FlashPlayerBindings(engine);
    if (tables == nullptr) return;
    const auto bound = tables->bind(path);
    if (bound.added) ArrayPut(engine, BoundValues(engine), bound.slot, Value::Undefined());
}

void UnbindMovieVariable(Engine& engine, std::u16string_view path) {
    BindingTables* tables = FlashPlayerBindings(engine);
    if (tables == nullptr) return;
    // The freed slot lets its value go.
    if (auto slot = tables->unbind(path)) ArrayPut(engine, BoundValues(engine), *slot, Value::Undefined());
}

void UnbindAllMovieVariables(Engine& engine) {
    if (BindingTables* tables = FlashPlayerBindings(engine)) tables->clear();
    ShellGlobal(engine, kBoundValuesGlobal) = Value::Undefined();
}

void UpdateBoundVariables(Engine& engine, framework::CShockwaveFlash& control, bool toScript) {
    BindingTables* tables = FlashPlayerBindings(engine);
    if (tables == nullptr) return;
    ArrayRecord* values = BoundValues(engine);
    // The paths first: writing a value's text may run script code that binds or unbinds.
    std::vector<std::pair<std::u16string, std::uint32_t>> bound;
    tables->forEachVariable([&](std::u16string_view path, std::uint32_t slot) { bound.emplace_back(path, slot); });
    for (const auto& [path, slot] : bound) {
        if (toScript) {
            const auto text = control.GetVariable(ControlPath(path));
            if (text.ok()) ArrayPut(engine, values, slot, MovieTextValue(engine, text.value));
        } else {
            Value value;
            ArrayGet(values, slot, value);
            const Value text = ToString(engine, value);
            // Still bound to the same slot after the conversion?
            if (tables->variable(path) == slot) control.SetVariable(ControlPath(path), ControlText(text));
        }
    }
}

int BoundNameProperty(Engine& engine, BindingTables& tables, const std::u16string& name, int mode, Value& cell,
                      bool ignoreUnboundWrites) {
    if (auto slot = tables.variable(name)) {
        ArrayRecord* values = BoundValues(engine);
        if (mode == PROPERTY_GET) {
            cell = Value::Undefined();
            ArrayGet(values, *slot, cell);
        } else {
            ArrayPut(engine, values, *slot, cell);
        }
        return 1;
    }
    if (mode == PROPERTY_GET) {
        if (!tables.isPrefix(name)) return 0;
        cell = NewMovieClip(engine, name);
        return 1;
    }
    return ignoreUnboundWrites ? 1 : 0;
}

} // namespace lumox::objects
