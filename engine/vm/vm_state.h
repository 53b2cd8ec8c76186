// What the engine keeps for the virtual machine (engine/vm): the script try frames of the error
// chain, the interpreter runs in progress, the debug hook and the element access of structure
// arrays. Host frames are C++ scopes of the entry operations; each records how many try frames
// lie below it (hostFloor), so a try frame above the floor belongs to the innermost run.
#pragma once

#include "engine/value/value.h"
#include "engine/vm/source_position.h"

#include <cstdint>
#include <vector>

namespace lumox {

struct Engine;
struct FunctionCode;
struct NativeHandle;

// Called at collection points with reason 2; a non-zero result stops the script with
// "hook break %d".
using DebugHook = int (*)(int reason, void* data);

// Element access of StructArray instances (o[k] with an integer k), installed by that class.
using StructElementGet = void (*)(Engine& engine, NativeHandle* handle, std::int64_t index, Value& out);
using StructElementSet = void (*)(Engine& engine, NativeHandle* handle, std::int64_t index, const Value& value);

struct TryFrame {
    Value* stackTop;
    Value* frameBase;
    FunctionCode* code;
    std::uint32_t catchWord;  // word position of the catch code in `code`
};

struct VmState {
    std::vector<TryFrame> tries;
    std::size_t hostFloor = 0;
    std::uint32_t runDepth = 0;

    DebugHook hook = nullptr;
    void* hookData = nullptr;

    // Backward jumps, catches, with-objects and halts allowed before the run stops with "execution budget
    // exhausted"; 0 means unlimited. Set by tools that run untrusted code to its end (the fuzzer).
    std::uint64_t budget = 0;

    StructElementGet structElementGet = nullptr;
    StructElementSet structElementSet = nullptr;

    // Where the last run that failed stopped (the code may be gone by the time the host asks).
    SourcePosition errorPosition;

    // Creation options the engine keeps without using them.
    std::intptr_t reservedOption = 2;
    std::intptr_t spareWords[2] = {0, -1};
};

} // namespace lumox
