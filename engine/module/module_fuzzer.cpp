// Fuzz target: arbitrary bytes as a compiled module. Parsing, listing, loading and running must
// never crash, read out of bounds or hang: malformed input is rejected or fails with a runtime
// error. An execution budget ends endless loops and a heap limit runaway growth; odd-sized
// inputs run under the stress collector.
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/module/disassembler.h"
#include "engine/module/module.h"
#include "engine/module/module_loader.h"
#include "engine/registry/class_registry.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumox;
    std::string listing;
    DisassembleModule(data, size, listing);

    Module* module = ParseModule(data, size);
    if (module == nullptr) return 0;
    static const ClassRegistry noClasses;
    ContextOptions options;
    options.registry = &noClasses;
    options.stackCells = 512;
    ScriptContext* context = CreateContext(&options);
    if (context != nullptr) {
        context->engine->vm.budget = 1000;
        context->engine->heap.stress = (size % 2) == 1;
        // A loop that doubles a string reaches the largest block long before the budget ends.
        context->engine->heap.chunkLimit = std::size_t{64} << 20;
        LoadAndRun(*context->engine, *module);
        // A second load of the same module reuses its constants.
        LoadAndRun(*context->engine, *module);
        DestroyContext(context);
    }
    FreeModule(module);
    return 0;
}
