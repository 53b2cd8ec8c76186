// The control stack of the statement being generated: one entry per statement that `break` or
// `continue` can leave or reach. `with` and `try` push no entry; they count in the topmost one.
#pragma once

#include <string>
#include <vector>

namespace lumox::compiler {

inline constexpr int kNoLabel = 0;

struct ControlEntry {
    int breakLabel = kNoLabel;
    int continueLabel = kNoLabel;
    std::string name;         // a statement label, or empty
    int startLabel = kNoLabel; // labelled statements: where `continue name` of a non-loop goes
    bool labelsLoop = false;   // labelled statements whose statement is a loop
    int loopEntry = -1;        // ... and the index of that loop's entry
    int keptCells = 0;         // value-stack cells the statement keeps while its body runs
    int withDepth = 0;
    int tryDepth = 0;
    bool finallyBody = false;  // marks a finally body, which break and continue may not leave
};

class ControlStack {
public:
    ControlStack() { Reset(); }

    // Back to the base entry alone.
    void Reset() { entries_.assign(1, ControlEntry{}); }

    int Push(const ControlEntry& entry) {
        entries_.push_back(entry);
        return static_cast<int>(entries_.size()) - 1;
    }
    void Pop() { entries_.pop_back(); }

    ControlEntry& at(int index) { return entries_[index]; }
    int size() const { return static_cast<int>(entries_.size()); }

    int TotalWithDepth() const {
        int depth = 0;
        for (const auto& entry : entries_) depth += entry.withDepth;
        return depth;
    }
    int TotalTryDepth() const {
        int depth = 0;
        for (const auto& entry : entries_) depth += entry.tryDepth;
        return depth;
    }

private:
    std::vector<ControlEntry> entries_;
};

} // namespace lumox::compiler
