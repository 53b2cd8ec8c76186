#include "engine/builtins/corelib/class_helpers.h"

#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

namespace lumox {

Value GlobalValue(Engine& engine, std::string_view name) {
    const Value& cell = engine.globals.cells[Intern(engine, name)];
    // A never-assigned global keeps its symbol node in the payload: hand out a clean undefined.
    return cell.tag == TAG_UNDEFINED ? Value::Undefined() : cell;
}

Value TextValue(Engine& engine, std::string_view text) { return StringFromAnsi(engine, text); }

} // namespace lumox
