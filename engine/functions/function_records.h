// Script functions: a Closure is the value a TAG_FUNCTION holds; it points at the translated code
// (FunctionCode, a finalized record whose buffers come from the system allocator) and at the
// function's property object, which is also the prototype of objects made by `new f()`.
#pragma once

#include <cstdint>

#include "engine/heap/heap.h"

namespace lumox {

struct Engine;
struct ScriptObject;

struct LineEntry {
    std::uint32_t wordPosition;
    std::uint32_t line;
};

struct FunctionCode {
    Finalizer finalize;
    char* name;               // system memory, NUL-terminated
    std::uint32_t* words;     // system memory
    std::uint32_t wordCount;
    char* sourceName;         // system memory; "unknown" when the module has none
    std::uint32_t lineCount;
    LineEntry* lines;         // system memory, ascending word positions
};

struct Closure {
    FunctionCode* code;
    ScriptObject* properties;  // null until first needed
};

// A zeroed FunctionCode whose finalizer frees its buffers with SystemFree.
FunctionCode* NewFunctionCode(Engine& engine);
Closure* NewClosure(Engine& engine, FunctionCode* code);

} // namespace lumox
