// A handler may do anything while it runs: replace or empty the menu it was called for, or end
// the script context. Nothing of a state is used once its engine has ended, and a pop-up is
// changed only while it still belongs to a live Menu.
#include "hostlib/ui/menu_commands.h"

#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/pins/pin.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/player/player_host.h"
#include "hostlib/ui/menu_state.h"

#include <optional>
#include <string>

namespace lumox::ui {
namespace {

// The state that maps an id, newest engine first.
MenuClassState* StateOf(UINT id) {
    if (id > 0xFFFF) return nullptr;
    auto& states = LiveMenuStates();
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if ((*it)->commands.contains(static_cast<std::uint16_t>(id))) return *it;
    }
    return nullptr;
}

// What onUpdateItem put into its state object.
struct ItemUpdate {
    std::optional<bool> enable;
    std::optional<bool> check;
    std::optional<std::string> caption;
};

// Runs onUpdateItem(name, state) for one item; none when the engine ended meanwhile.
std::optional<ItemUpdate> AskForUpdate(MenuClassState& state, const std::string& name) {
    Engine& engine = state.engine;
    const Value handler = state.onUpdateItem->value;
    const Value self = state.classObject->value;
    ItemUpdate update;
    const EventOutcome outcome = RunPlayerEvent(engine, [&] {
        ScriptObject* answer = NewObject(engine);
        Value cells[3] = {Value::Integer(2), Value::Undefined(), Value::Object(answer)};
        cells[1] = StringFromAnsi(engine, name);
        if (CallValue(engine, &self, handler, 3, cells) != 1) return 0;
        Value cell;
        if (ObjectGet(engine, answer, Intern(engine, "enable"), cell)) update.enable = ToBoolean(cell);
        if (ObjectGet(engine, answer, Intern(engine, "check"), cell)) update.check = ToBoolean(cell);
        if (ObjectGet(engine, answer, Intern(engine, "caption"), cell) && cell.tag == TAG_STRING)
            update.caption = StringToAnsi(cell);
        return 1;
    });
    if (outcome == EventOutcome::EngineEnded) return std::nullopt;
    return update;
}

void ApplyUpdate(HMENU popup, UINT id, const ItemUpdate& update) {
    if (update.enable) EnableMenuItem(popup, id, MF_BYCOMMAND | (*update.enable ? MF_ENABLED : MF_GRAYED));
    if (update.check) CheckMenuItem(popup, id, MF_BYCOMMAND | (*update.check ? MF_CHECKED : MF_UNCHECKED));
    if (update.caption) {
        std::string caption = *update.caption;
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = caption.data();
        SetMenuItemInfoA(popup, id, FALSE, &info);
    }
}

} // namespace

bool RunMenuCommand(UINT id) {
    MenuClassState* state = StateOf(id);
    if (state == nullptr) return false;
    if (state->onCommand == nullptr) return true;
    Engine& engine = state->engine;
    const std::string name = *state->commands.nameOf(static_cast<std::uint16_t>(id));
    const Value handler = state->onCommand->value;
    const Value self = state->classObject->value;
    RunPlayerEvent(engine, [&] {
        Value cells[2] = {Value::Integer(1), Value::Undefined()};
        cells[1] = StringFromAnsi(engine, name);
        return CallValue(engine, &self, handler, 2, cells);
    });
    return true;
}

void UpdateMenuPopup(HMENU popup) {
    for (int position = 0; position < GetMenuItemCount(popup); ++position) {
        const UINT id = GetMenuItemID(popup, position);
        if (id == static_cast<UINT>(-1)) continue;
        MenuClassState* state = StateOf(id);
        if (state == nullptr || state->onUpdateItem == nullptr) continue;
        const std::string name = *state->commands.nameOf(static_cast<std::uint16_t>(id));
        const auto update = AskForUpdate(*state, name);
        if (!update) return;  // the engine, and every state of it, is gone
        // The handler may have destroyed the pop-up; its handle may even name a new menu now.
        if (StateOf(id) != state || !state->knowsMenu(popup)) return;
        ApplyUpdate(popup, id, *update);
    }
}

bool TranslateMenuAccelerators(HWND frame, MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    std::vector<HACCEL> tables;
    for (MenuClassState* state : LiveMenuStates()) {
        for (MenuObject* object : state->menus) {
            if (object->accelerators) tables.push_back(object->accelerators.get());
        }
    }
    // One table takes the key at most; its command may change the tables, so none is used
    // after that.
    for (HACCEL table : tables) {
        if (TranslateAcceleratorA(frame, table, &message)) return true;
    }
    return false;
}

HICON MenuCommandIcon(UINT id) {
    MenuClassState* state = StateOf(id);
    if (state == nullptr) return nullptr;
    const auto found = state->icons.find(static_cast<std::uint16_t>(id));
    return found != state->icons.end() ? found->second.icon.get() : nullptr;
}

} // namespace lumox::ui
