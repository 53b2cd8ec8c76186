#include "engine/interop/dll/machine_call.h"

#include <cstring>

// The raw x86 call of an export.
//   void lumox_call_x86(void* function, const void* block, uint32_t blockBytes, void* hidden,
//                      uint32_t* out, double* real, int popReal)
// Copies the block onto the stack, pushes the hidden result pointer when it is not null, calls
// the function, and stores EAX, EDX and the bytes the callee removed from the stack into
// out[0..2]; with popReal the value of the FPU's top register goes to *real. The stack pointer
// is restored from EBP afterwards, so a callee that removes the wrong number of bytes cannot
// unbalance this frame (every convention preserves EBX, ESI, EDI and EBP).
asm(
    "    .text\n"
    "    .globl _lumox_call_x86\n"
    "    .def _lumox_call_x86; .scl 2; .type 32; .endef\n"
    "_lumox_call_x86:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 16(%ebp), %ecx\n"
    "    subl %ecx, %esp\n"
    "    andl $-16, %esp\n"
    "    movl %esp, %edi\n"
    "    movl 12(%ebp), %esi\n"
    "    shrl $2, %ecx\n"
    "    cld\n"
    "    rep movsl\n"
    "    movl 20(%ebp), %eax\n"
    "    testl %eax, %eax\n"
    "    jz 1f\n"
    "    pushl %eax\n"
    "1:\n"
    "    movl %esp, %ebx\n"
    "    call *8(%ebp)\n"
    "    movl 24(%ebp), %ecx\n"
    "    movl %eax, (%ecx)\n"
    "    movl %edx, 4(%ecx)\n"
    "    movl %esp, %eax\n"
    "    subl %ebx, %eax\n"
    "    movl %eax, 8(%ecx)\n"
    "    cmpl $0, 32(%ebp)\n"
    "    je 2f\n"
    "    movl 28(%ebp), %ecx\n"
    "    fstpl (%ecx)\n"
    "2:\n"
    "    leal -12(%ebp), %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n"
);

extern "C" void lumox_call_x86(void* function, const void* block, std::uint32_t blockBytes, void* hidden,
                               std::uint32_t* out, double* real, int popReal);

namespace lumox::interop {

MachineResult callMachine(const CallDescriptor& call, std::span<std::uint8_t> block, std::uint8_t* returnBuffer) {
    MachineResult result;
    void* hidden = returnBuffer != nullptr && call.result.size > 8 ? returnBuffer : nullptr;
    std::uint32_t out[3] = {0, 0, 0};
    const bool fpu = call.floatResult || call.doubleResult;
    lumox_call_x86(call.function, block.data(), std::uint32_t(block.size()), hidden, out, &result.real, fpu ? 1 : 0);
    result.pair = std::uint64_t(out[0]) | (std::uint64_t(out[1]) << 32);
    result.removed = out[2];
    if (returnBuffer != nullptr && hidden == nullptr) {
        std::memcpy(returnBuffer, &result.pair, call.result.size); // EAX's bytes first
    }
    const std::uint32_t pushed = std::uint32_t(block.size()) + (hidden != nullptr ? 4 : 0);
    if (call.callerRemovesArguments()) {
        // Some compilers let a cdecl callee remove the hidden result pointer itself.
        result.expected = 0;
        result.stackBalanced = result.removed == 0 || (hidden != nullptr && result.removed == 4);
    } else {
        result.expected = pushed;
        result.stackBalanced = result.removed == pushed;
    }
    return result;
}

} // namespace lumox::interop
