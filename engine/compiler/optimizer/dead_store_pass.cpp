// Pass C: within each function, `SETLOCAL k; GETLOCAL k` (k below 32) whose slot is not read
// afterwards becomes nothing: the value simply stays on the stack. Liveness is computed
// backwards over the function's control flow until it is stable.
//
// Two reads the plain rule would miss are counted: DELLOCAL reads its slot (it destroys the
// native the slot holds), and a slot that a catch position may read is live everywhere, since
// an exception can reach it from any instruction of the try body.
#include "engine/compiler/optimizer/optimizer.h"

#include <unordered_map>
#include <vector>

namespace lumox::compiler {
namespace {

constexpr int kTrackedSlots = 32;

bool Tracked(const Instruction& instruction) {
    return instruction.operand >= 0 && instruction.operand < kTrackedSlots;
}

std::uint32_t Bit(const Instruction& instruction) {
    return std::uint32_t{1} << instruction.operand;
}

void OptimizeFunction(InstructionList& code, InstructionList::iterator begin, InstructionList::iterator end) {
    std::vector<InstructionList::iterator> body;
    std::unordered_map<std::int64_t, std::size_t> labelIndex;
    for (auto it = begin; it != end; ++it) {
        if (it->IsLabel()) {
            labelIndex[it->operand] = body.size();
        }
        body.push_back(it);
    }
    const std::size_t n = body.size();
    std::vector<std::uint32_t> liveIn(n, 0);
    std::vector<std::uint32_t> liveOut(n, 0);
    const auto target = [&](const Instruction& jump) -> std::uint32_t {
        auto found = labelIndex.find(jump.operand);
        return found == labelIndex.end() ? 0 : liveIn[found->second];
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = n; i-- > 0;) {
            const Instruction& instruction = *body[i];
            std::uint32_t out = 0;
            const bool fallsThrough =
                instruction.op != OP_JMP && instruction.op != OP_RET && instruction.op != OP_THROW;
            if (fallsThrough && i + 1 < n) {
                out |= liveIn[i + 1];
            }
            if (instruction.RefersToLabel()) {
                out |= target(instruction);
            }
            std::uint32_t in = out;
            if (Tracked(instruction)) {
                if (instruction.op == OP_SETLOCAL) {
                    in &= ~Bit(instruction);
                } else if (instruction.op == OP_GETLOCAL || instruction.op == OP_DELLOCAL) {
                    in |= Bit(instruction);
                }
            }
            if (in != liveIn[i] || out != liveOut[i]) {
                liveIn[i] = in;
                liveOut[i] = out;
                changed = true;
            }
        }
    }
    std::uint32_t handlers = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (body[i]->op == OP_TRY) {
            handlers |= target(*body[i]);
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Instruction& store = *body[i];
        Instruction& load = *body[i + 1];
        if (store.op == OP_SETLOCAL && load.op == OP_GETLOCAL && store.operand == load.operand &&
            Tracked(store) && ((liveOut[i + 1] | handlers) & Bit(store)) == 0) {
            code.erase(body[i]);
            code.erase(body[i + 1]);
            ++i;
        }
    }
}

} // namespace

void RunDeadStorePass(InstructionList& code) {
    auto begin = code.begin();
    while (begin != code.end()) {
        auto end = std::next(begin);
        while (end != code.end() && end->op != kFunctionStart) {
            ++end;
        }
        OptimizeFunction(code, begin, end);
        begin = end;
    }
}

} // namespace lumox::compiler
