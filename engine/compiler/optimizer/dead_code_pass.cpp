// Pass D, repeated until nothing changes: labels nothing refers to go, code after RET or JMP up
// to the next label or function start goes, and a JMP to the label right after it goes.
//
// After the first round, a round can remove something only where a label lost its last
// reference: removing that label may expose code after a RET or JMP, or a JMP to the label that
// now follows it. So the references of every label are counted once and kept up to date as
// instructions go, and the rounds stop as soon as no unreferenced label is left, instead of
// rescanning the whole list for a round that finds nothing.
#include "engine/compiler/optimizer/optimizer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lumox::compiler {
namespace {

class LabelReferences {
public:
    explicit LabelReferences(const InstructionList& code) {
        bool any = false;
        for (const Instruction& instruction : code) {
            if (!instruction.IsLabel() && !instruction.RefersToLabel()) continue;
            lowest_ = any ? std::min(lowest_, instruction.operand) : instruction.operand;
            highest_ = any ? std::max(highest_, instruction.operand) : instruction.operand;
            any = true;
        }
        const std::size_t size = any ? static_cast<std::size_t>(highest_ - lowest_) + 1 : 0;
        references_.assign(size, 0);
        labels_.assign(size, 0);
        for (const Instruction& instruction : code) {
            if (instruction.RefersToLabel()) ++references_[index(instruction)];
            if (instruction.IsLabel()) ++labels_[index(instruction)];
        }
        for (std::size_t i = 0; i < size; ++i)
            if (references_[i] == 0) unreferenced_ += labels_[i];
    }

    bool unreferenced(const Instruction& label) const { return references_[index(label)] == 0; }
    bool anyUnreferenced() const { return unreferenced_ != 0; }

    // Bookkeeping for an instruction about to be erased.
    void erasing(const Instruction& instruction) {
        if (instruction.IsLabel()) {
            const std::size_t i = index(instruction);
            --labels_[i];
            if (references_[i] == 0) --unreferenced_;
        } else if (instruction.RefersToLabel()) {
            const std::size_t i = index(instruction);
            if (--references_[i] == 0) unreferenced_ += labels_[i];
        }
    }

private:
    std::size_t index(const Instruction& instruction) const {
        return static_cast<std::size_t>(instruction.operand - lowest_);
    }

    std::int64_t lowest_ = 0;
    std::int64_t highest_ = 0;
    std::vector<std::size_t> references_; // by label number: instructions that refer to it
    std::vector<std::size_t> labels_;     // by label number: its label instructions
    std::size_t unreferenced_ = 0;        // label instructions whose number has no reference
};

InstructionList::iterator Erase(InstructionList& code, InstructionList::iterator it, LabelReferences& references) {
    references.erasing(*it);
    return code.erase(it);
}

void RemoveUnusedLabels(InstructionList& code, LabelReferences& references) {
    if (!references.anyUnreferenced()) return;
    for (auto it = code.begin(); it != code.end();) {
        if (it->IsLabel() && references.unreferenced(*it)) {
            it = Erase(code, it, references);
        } else {
            ++it;
        }
    }
}

// Code after each RET or JMP up to the next label or function start goes, then a JMP to the
// label right after it. One walk does both: what follows an instruction is final for the round
// once the unreachable code after it is gone, and neither removal looks backwards.
void RemoveUnreachableAndJumpsToNext(InstructionList& code, LabelReferences& references) {
    for (auto it = code.begin(); it != code.end();) {
        auto next = std::next(it);
        if (it->op == OP_RET || it->op == OP_JMP) {
            while (next != code.end() && !next->IsPseudo()) {
                next = Erase(code, next, references);
            }
        }
        if (it->op == OP_JMP && next != code.end() && next->IsLabel() && next->operand == it->operand) {
            Erase(code, it, references);
        }
        it = next;
    }
}

} // namespace

void RunDeadCodePass(InstructionList& code) {
    LabelReferences references(code);
    bool firstRound = true;
    while (firstRound || references.anyUnreferenced()) {
        firstRound = false;
        RemoveUnusedLabels(code, references);
        RemoveUnreachableAndJumpsToNext(code, references);
    }
}

} // namespace lumox::compiler
