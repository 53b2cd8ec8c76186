// The four passes over the generated instruction list, run in the order A, B, C, D:
// peephole (A), jump threading (B), dead stores of local slots (C), dead code (D).
#pragma once

#include "engine/compiler/codegen/code_generator.h"

namespace lumox::compiler {

void RunPeepholePass(InstructionList& code);
void RunJumpThreadingPass(InstructionList& code);
void RunDeadStorePass(InstructionList& code);
void RunDeadCodePass(InstructionList& code);

inline void Optimize(InstructionList& code) {
    RunPeepholePass(code);
    RunJumpThreadingPass(code);
    RunDeadStorePass(code);
    RunDeadCodePass(code);
}

} // namespace lumox::compiler
