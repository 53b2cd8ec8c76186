/*
 * Allocates the heap records of script functions; only the code record owns system memory and so
 * needs a finalizer.
 */
#include "engine/functions/function_records.h"

#include "engine/heap/system_memory.h"

namespace lumox {

namespace {
void FinalizeFunctionCode(void* record) {
    auto* code = static_cast<FunctionCode*>(record);
    SystemFree(code->name);
    SystemFree(code->words);
    SystemFree(code->sourceName);
    SystemFree(code->lines);
}
} // namespace

FunctionCode* NewFunctionCode(Engine& engine) {
    // The block arrives zeroed, so buffers not yet filled in are null if the finalizer runs early.
    auto* code = static_cast<FunctionCode*>(HeapAllocFinal(engine, sizeof(FunctionCode)));
    code->finalize = &FinalizeFunctionCode;
    return code;
}

Closure* NewClosure(Engine& engine, FunctionCode* code) {
    // HeapAlloc doesn't clear the block, so both fields must be set here. It doesn't collect
    // either, so code needs no root during the call.
    auto* closure = static_cast<Closure*>(HeapAlloc(engine, sizeof(Closure)));
    closure->code = code;
    closure->properties = nullptr;
    return closure;
}

} // namespace lumox
