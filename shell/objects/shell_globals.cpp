#include "shell/objects/shell_globals.h"

#include "engine/core/engine.h"
#include "engine/symbols/symbol_table.h"

namespace lumox::objects {

Value& ShellGlobal(Engine& engine, std::string_view name) {
    const SymbolId id = Intern(engine, name);  // may grow the table: index only afterwards
    return engine.globals.cells[id];
}

} // namespace lumox::objects
