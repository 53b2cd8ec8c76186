// Pass B: a jump (or TRY) to a label that is followed by a JMP goes to that JMP's target at
// once (one step).
#include "engine/compiler/optimizer/optimizer.h"

#include <unordered_map>

namespace lumox::compiler {

void RunJumpThreadingPass(InstructionList& code) {
    // For each label: the target of the JMP that follows it across labels and function starts.
    std::unordered_map<std::int64_t, std::int64_t> forwarded;
    for (auto it = code.begin(); it != code.end(); ++it) {
        if (!it->IsLabel()) {
            continue;
        }
        auto after = std::next(it);
        while (after != code.end() && after->IsPseudo()) {
            ++after;
        }
        if (after != code.end() && after->op == OP_JMP) {
            forwarded[it->operand] = after->operand;
        }
    }
    for (Instruction& instruction : code) {
        if (instruction.RefersToLabel()) {
            auto found = forwarded.find(instruction.operand);
            if (found != forwarded.end()) {
                instruction.operand = found->second;
            }
        }
    }
}

} // namespace lumox::compiler
