// Pass A: an assignment used as a statement stores without a copy; a call used as a statement
// drops its cells at once; constant conditions become unconditional.
#include "engine/compiler/optimizer/optimizer.h"

namespace lumox::compiler {
namespace {

// Instructions a DUP ... POP run may not contain: they transfer control, call out or copy.
bool BreaksRun(const Instruction& instruction) {
    if (instruction.IsPseudo() || instruction.RefersToLabel()) {
        return true;
    }
    switch (instruction.op) {
    case OP_ENDTRY: case OP_THROW: case OP_RET: case OP_CALL: case OP_NEW: case OP_CALLMETHOD:
    case OP_DUP:
        return true;
    default:
        return false;
    }
}

// A DUP whose copy is consumed exactly by the run up to the next POP: the POP's iterator, or end.
InstructionList::iterator RemovablePop(InstructionList& code, InstructionList::iterator dup) {
    int count = 2;
    for (auto it = std::next(dup); it != code.end(); ++it) {
        if (it->op == OP_POP) {
            return count == 1 ? it : code.end();
        }
        if (BreaksRun(*it)) {
            return code.end();
        }
        count += it->StackEffect();
        if (count < 1) {
            return code.end();
        }
    }
    return code.end();
}

bool IsJumpIfFalse(int op) { return op == OP_JF || op == OP_JFALSY; }
bool IsJumpIfTrue(int op) { return op == OP_JT || op == OP_JTRUTHY; }

} // namespace

void RunPeepholePass(InstructionList& code) {
    for (auto it = code.begin(); it != code.end();) {
        auto next = std::next(it);
        if (it->op == OP_DUP) {
            auto pop = RemovablePop(code, it);
            if (pop != code.end()) {
                code.erase(pop);
                it = code.erase(it);
                continue;
            }
        }
        if (next == code.end()) {
            break;
        }
        // DROP's operand is a signed byte as well: SINK 127, POP stays as it is.
        if (it->op == OP_SINK && next->op == OP_POP && it->operand < 127) {
            it->op = OP_DROP;
            it->operand += 1;
            code.erase(next);
            continue;
        }
        const bool pushTrue = it->op == OP_PUSHTRUE;
        const bool pushFalse = it->op == OP_PUSHFALSE;
        if ((pushTrue && IsJumpIfFalse(next->op)) || (pushFalse && IsJumpIfTrue(next->op))) {
            code.erase(next);
            it = code.erase(it);
            continue;
        }
        if ((pushFalse && IsJumpIfFalse(next->op)) || (pushTrue && IsJumpIfTrue(next->op))) {
            next->op = OP_JMP;
            it = code.erase(it);
            continue;
        }
        ++it;
    }
}

} // namespace lumox::compiler
