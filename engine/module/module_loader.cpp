/*
 * Loads a parsed module and runs its top-level code under RunProtected, which turns an error
 * raised at any step into the result 0. The order matters: constants come first because the
 * translation needs their symbols, and binding waits until every function is translated.
 */
#include "engine/module/module_loader.h"

#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/functions/function_records.h"
#include "engine/module/anonymous_names.h"
#include "engine/module/bad_bytecode.h"
#include "engine/module/constant_pool.h"
#include "engine/module/function_table.h"
#include "engine/module/line_info.h"
#include "engine/module/module.h"
#include "engine/module/translator.h"
#include "engine/symbols/symbol_table.h"
#include "engine/vm/error_frames.h"
#include "engine/vm/interpreter.h"

#include <string>
#include <vector>

namespace lumox {

namespace {

constexpr std::string_view kMainName = ".main";

struct Translated {
    std::string name;
    FunctionCode* code;
};

void Load(Engine& engine, Module& module) {
    LoadConstants(engine, module);

    std::vector<FunctionEntry> table;
    const auto codeSize = static_cast<std::uint32_t>(module.code.size());
    if (!DecodeFunctionTable(module.functions, codeSize, table)) RaiseBadBytecode(engine);
    LineInfo lines;
    if (module.hasLineSection && !DecodeLineInfo(module.lines, lines)) RaiseBadBytecode(engine);

    ClearError(engine);
    engine.lastResult = Value::Undefined();

    // Symbol ids of the module's constants, for the operands that name a symbol constant.
    std::vector<SymbolId> symbols(module.constantCount, -1);
    // With constantBase 40, module constant 2 is engine constant 42 and its symbol id goes to
    // symbols[2]. Constants that are not symbols keep -1.
    for (std::uint32_t i = 0; i < module.constantCount; ++i) {
        const Value& constant = engine.constants[module.constantBase + i];
        if (constant.tag == TAG_SYMBOL) symbols[i] = constant.as.symbol;
    }
    TranslationInput input;
    input.code = &module.code;
    input.symbolOfConstant = &symbols;
    input.constantBase = module.constantBase;
    input.lines = module.hasLineSection ? &lines : nullptr;

    // Every function is translated before any is bound, so a malformed module changes no global.
    // Nothing collects while loading, so the new records need no roots yet.
    std::vector<Translated> functions;
    FunctionCode* main = nullptr;
    // The closing entry is not a function; it only gives the last one its end offset.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const FunctionEntry& entry = table[i];
        FunctionCode* code = TranslateFunction(engine, entry.name, entry.offset, table[i + 1].offset, input);
        // The main function gets no global. If the table names it twice, the last one runs.
        if (entry.name == kMainName) main = code;
        else functions.push_back({RenumberAnonymous(entry.name, module.anonymousBase), code});
    }

    // Taken before the loop moves the counter. On a later load of a module with anonymous
    // functions the counter is already past anonymousBase, so they are not counted twice.
    const bool firstLoad = module.anonymousBase == engine.anonymousFunctionCounter;
    for (const Translated& function : functions) {
        if (firstLoad && IsAnonymousName(function.name)) ++engine.anonymousFunctionCounter;
        const SymbolId id = Intern(engine, function.name);
        engine.globals.cells[id] = Value::Function(NewClosure(engine, function.code));
    }
    // A module without a main function is still a successful load, with undefined as its last
    // result.
    if (main == nullptr) return;
    const Value mainFunction = Value::Function(NewClosure(engine, main));
    const Value cells[1] = {Value::Integer(0)};
    RunFunction(engine, mainFunction, Value::Null(), cells, 1);
}

} // namespace

int LoadAndRun(Engine& engine, Module& module) {
    return RunProtected(engine, [&] { Load(engine, module); }) ? 1 : 0;
}

} // namespace lumox
