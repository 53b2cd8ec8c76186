/*
 * Builds and tears down an engine. NewEngine fills the fields step by step and hands a half-built
 * engine to DestroyEngine when a step raises, so teardown has to cope with fields that still hold
 * their initial null or zero.
 */
#include "engine/core/engine.h"

#include "engine/binding/native_class.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/system_memory.h"
#include "engine/pins/pin.h"

#include <new>

namespace lumox {

Engine* NewEngine(std::uint32_t stackCells) {
    auto* engine = new (std::nothrow) Engine();
    if (engine == nullptr) return nullptr;
    engine->heap.lateFinalizer = NativeClassFinalizer();
    try {
        if (stackCells < 16) stackCells = 16;
        engine->stackCells = static_cast<Value*>(SystemAlloc(engine, sizeof(Value) * std::size_t{stackCells}));
        // Every cell gets a valid tag before anything can read the stack.
        for (std::uint32_t i = 0; i < stackCells; ++i) engine->stackCells[i] = Value::Undefined();
        engine->stackSize = stackCells;
        // stackBase() depends on stackCells and stackSize, so both are set first; with 16 cells
        // the top starts at index 15.
        engine->stackTop = engine->stackBase();
        engine->idProto = Intern(*engine, "__proto__");
        engine->idPrototype = Intern(*engine, "prototype");
        engine->idToSource = Intern(*engine, "toSource");
        engine->idToString = Intern(*engine, "toString");
        engine->idValueOf = Intern(*engine, "valueOf");
    } catch (const RuntimeError&) {
        DestroyEngine(engine);
        return nullptr;
    }
    return engine;
}

void DestroyEngine(Engine* engine) {
    if (engine == nullptr) return;
    // Finalizers read the records they clean up, so they must run before ReleaseHeap takes the
    // memory away.
    SweepAll(*engine);
    FreePins(*engine);
    SystemFree(engine->constants);
    FreeSymbols(*engine);
    SystemFree(engine->stackCells);
    ReleaseHeap(*engine);
    delete engine;
}

} // namespace lumox
