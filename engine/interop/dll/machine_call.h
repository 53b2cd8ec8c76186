// The machine-level call of an export: the argument block placed on the stack as a right-to-left
// push would (first parameter at the lowest address), the hidden result pointer for structures
// above 8 bytes, and the raw result. The win32 build calls x86 code directly and measures how
// many bytes the callee removed; the native build calls through libffi (cdecl only).
#pragma once

#include "engine/interop/dll/call_descriptor.h"

#include <cstdint>
#include <span>

namespace lumox::interop {

struct MachineResult {
    std::uint64_t pair = 0; // EDX:EAX (the integer result register natively)
    double real = 0;        // the floating-point result, when the descriptor has one
    bool stackBalanced = true;
    std::uint32_t removed = 0;  // bytes of arguments the callee removed (win32)
    std::uint32_t expected = 0; // bytes it should have removed
};

// `returnBuffer` is the zero-filled buffer of a structure returned by value (null otherwise).
MachineResult callMachine(const CallDescriptor& call, std::span<std::uint8_t> block, std::uint8_t* returnBuffer);

} // namespace lumox::interop
