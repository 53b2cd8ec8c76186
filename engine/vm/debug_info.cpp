/*
 * Maps a code position back to its function and source line by testing which function's word array
 * holds the address. The search returns a function's code record, from which the name and the line
 * table are then read. It depends on engine.stackTop and engine.codePosition being current when it
 * is called.
 */
#include "engine/vm/debug_info.h"

#include "engine/core/engine.h"
#include "engine/functions/function_records.h"

namespace lumox {

namespace {

bool Contains(const FunctionCode* code, const void* position) {
    if (code == nullptr || code->words == nullptr) return false;
    const auto* p = static_cast<const std::uint32_t*>(position);
    // The end is inclusive, so a position just past the last word still belongs to the function.
    return p >= code->words && p <= code->words + code->wordCount;
}

const FunctionCode* CodeOf(const Value& value) {
    return value.tag == TAG_FUNCTION && value.as.function != nullptr ? value.as.function->code : nullptr;
}

} // namespace

const FunctionCode* FunctionAt(const Engine& engine, const void* position) {
    if (position == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < engine.globals.count; ++i) {
        const FunctionCode* code = CodeOf(engine.globals.cells[i]);
        if (Contains(code, position)) return code;
    }
    if (engine.stackCells == nullptr) return nullptr;
    const Value* base = engine.stackBase();
    // The stack grows downward and stackTop is below the newest cell, so this walks from the
    // newest cell to the oldest.
    for (const Value* cell = engine.stackTop + 1; cell <= base; ++cell) {
        if (cell->tag == TAG_FRAME && cell + 3 <= base) {
            // The lowest header cell of a frame holds the frame's code.
            const auto* code = static_cast<const FunctionCode*>(cell->as.pointer);
            if (Contains(code, position)) return code;
            // With the loop's own increment this steps over the four header cells, on to slot 0 of
            // the frame.
            cell += 3;
            continue;
        }
        const FunctionCode* code = CodeOf(*cell);
        if (Contains(code, position)) return code;
    }
    return nullptr;
}

std::string FunctionNameAt(const Engine& engine, const void* position) {
    const FunctionCode* code = FunctionAt(engine, position);
    return code != nullptr && code->name != nullptr ? code->name : ".main";
}

SourcePosition PositionIn(const FunctionCode& code, const void* position) {
    SourcePosition where;
    if (code.name != nullptr) where.function = code.name;
    if (code.sourceName == nullptr) return where;
    where.hasSource = true;
    where.file = code.sourceName;
    const auto word = static_cast<std::uint32_t>(static_cast<const std::uint32_t*>(position) - code.words);
    for (std::uint32_t i = 0; i < code.lineCount && code.lines[i].wordPosition <= word; ++i) where.line = code.lines[i].line;
    return where;
}

SourcePosition CurrentSourcePosition(const Engine& engine) {
    const FunctionCode* code = FunctionAt(engine, engine.codePosition);
    return code != nullptr ? PositionIn(*code, engine.codePosition) : SourcePosition{};
}

} // namespace lumox
