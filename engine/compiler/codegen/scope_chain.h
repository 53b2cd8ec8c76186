// The variables of the function being generated: a chain of scopes, innermost last. Opening a
// scope copies the parent's local-slot counter, so sibling blocks reuse the same slots; the
// highest counter reached tells how many local slots the function needs.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumox::compiler {

enum class VariableKind { Argument = 1, Local = 2 };

struct Variable {
    VariableKind kind;
    int slot;
    int line;
};

class ScopeChain {
public:
    // Starts a function (or main) with one scope whose slot counter is `firstLocal`.
    void Reset(int firstLocal = 0);
    void Open();
    void Close();

    void DefineArgument(const std::string& name, int slot, int line);
    // A new local slot for the name in the innermost scope.
    int DefineLocal(const std::string& name, int line);

    // The innermost definition of the name, or nullptr when it is not a variable here.
    const Variable* Find(std::string_view name) const;

    // The highest slot counter reached since Reset.
    int localsNeeded() const { return highest_; }

private:
    int AllocateLocal();

    struct Scope {
        int slotCounter = 0;
        std::unordered_map<std::string, Variable> names;
    };

    std::vector<Scope> scopes_;
    int highest_ = 0;
};

} // namespace lumox::compiler
