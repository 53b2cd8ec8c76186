// Pass D, repeated until nothing changes: labels nothing refers to go, code after RET or JMP up
// to the next label or function start goes, and a JMP to the label right after it goes.
#include "engine/compiler/optimizer/optimizer.h"

#include <unordered_set>

namespace lumox::compiler {
namespace {

bool RemoveUnusedLabels(InstructionList& code) {
    std::unordered_set<std::int64_t> used;
    for (const Instruction& instruction : code) {
        if (instruction.RefersToLabel()) {
            used.insert(instruction.operand);
        }
    }
    bool changed = false;
    for (auto it = code.begin(); it != code.end();) {
        if (it->IsLabel() && used.count(it->operand) == 0) {
            it = code.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    return changed;
}

bool RemoveUnreachable(InstructionList& code) {
    bool changed = false;
    for (auto it = code.begin(); it != code.end(); ++it) {
        if (it->op != OP_RET && it->op != OP_JMP) {
            continue;
        }
        auto after = std::next(it);
        while (after != code.end() && !after->IsPseudo()) {
            after = code.erase(after);
            changed = true;
        }
    }
    return changed;
}

bool RemoveJumpsToNext(InstructionList& code) {
    bool changed = false;
    for (auto it = code.begin(); it != code.end();) {
        auto next = std::next(it);
        if (it->op == OP_JMP && next != code.end() && next->IsLabel() && next->operand == it->operand) {
            it = code.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    return changed;
}

} // namespace

void RunDeadCodePass(InstructionList& code) {
    for (;;) {
        bool changed = RemoveUnusedLabels(code);
        changed = RemoveUnreachable(code) || changed;
        changed = RemoveJumpsToNext(code) || changed;
        if (!changed) {
            return;
        }
    }
}

} // namespace lumox::compiler
