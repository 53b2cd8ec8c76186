// The state of one script world. The engine owns its collected heap, the symbol and global tables,
// the constant table, the value stack, the tag-class table, the error buffer and the pins.
#pragma once

#include "engine/heap/heap.h"
#include "engine/module/module_state.h"
#include "engine/symbols/symbol_table.h"
#include "engine/value/value.h"
#include "engine/vm/vm_state.h"

#include <cstddef>
#include <cstdint>

namespace lumox {

class TraceSink;
struct ClassDefinition;
struct NativeClass;
struct ScriptContext;
struct Pin;

constexpr std::size_t kErrorBufferSize = 1024;
constexpr std::uint32_t kDefaultStackCells = 0x1000;

// Runs a script function for the conversions (toString, valueOf on objects). The virtual machine
// installs it; without one, a script-defined method counts as a failed call.
using ScriptFunctionRunner = bool (*)(Engine& engine, const Value& thisValue, const Value& function,
                                      Value& result);

struct Engine {
    std::intptr_t hostValue = 0;
    std::uint32_t flags = 0;

    // The constant table of every module loaded into the engine.
    Value* constants = nullptr;
    std::uint32_t constantCount = 0;
    std::uint32_t constantCapacity = 0;

    SymbolTable symbols;
    GlobalSlots globals;  // indexed by SymbolId
    std::uint32_t anonymousFunctionCounter = 0;

    // The value stack grows toward lower addresses: stackTop is the cell the next push writes.
    Value* stackCells = nullptr;
    std::uint32_t stackSize = 0;
    Value* stackTop = nullptr;
    const void* codePosition = nullptr;

    NativeClass* tagClasses[kTagCount] = {};
    // The class whose objects hold bytes (engine/binding/class_binding.h); null without one.
    const ClassDefinition* byteObjects = nullptr;

    SymbolId idProto = 0;
    SymbolId idPrototype = 0;
    SymbolId idToSource = 0;
    SymbolId idToString = 0;
    SymbolId idValueOf = 0;

    HeapState heap;

    char errorBuffer[kErrorBufferSize] = {};
    Value lastResult;

    TraceSink* traceSink = nullptr;
    ScriptFunctionRunner runFunction = nullptr;
    Pin* pins = nullptr;

    // The context that owns the engine (engine/context); null for an engine made without one.
    ScriptContext* context = nullptr;

    // The modules loaded into the engine (engine/module) and the virtual machine (engine/vm).
    ModuleState modules;
    VmState vm;

    // The highest cell of the value stack, where the first push lands.
    Value* stackBase() const { return stackCells + stackSize - 1; }
};

// A new engine with an empty heap, a value stack of the given size and the engine's first five
// symbols; null when memory runs out. Classes are registered by the caller.
Engine* NewEngine(std::uint32_t stackCells = kDefaultStackCells);
// Finalizes every record (native instances are destroyed through their classes), then frees the
// pins, the tables, the stack, the heap chunks and the engine.
void DestroyEngine(Engine* engine);

} // namespace lumox
