/*
 * Maps names to argument and local slots through a stack of scopes. Reset must come first, because
 * opening a scope and defining a name both read the innermost one. Find walks outwards, so an
 * inner definition hides an outer one.
 */
#include "engine/compiler/codegen/scope_chain.h"

#include <algorithm>

namespace lumox::compiler {

void ScopeChain::Reset(int firstLocal) {
    scopes_.clear();
    scopes_.push_back(Scope{firstLocal, {}});
    highest_ = firstLocal;
}

void ScopeChain::Open() {
    scopes_.push_back(Scope{scopes_.back().slotCounter, {}});
}

void ScopeChain::Close() {
    scopes_.pop_back();
}

void ScopeChain::DefineArgument(const std::string& name, int slot, int line) {
    scopes_.back().names.insert_or_assign(name, Variable{VariableKind::Argument, slot, line});
}

// With the counter at 2, two sibling blocks of one variable each both get slot 2, and `highest_`
// is still 3 after they close.
int ScopeChain::AllocateLocal() {
    const int slot = scopes_.back().slotCounter++;
    highest_ = std::max(highest_, scopes_.back().slotCounter);
    return slot;
}

int ScopeChain::DefineLocal(const std::string& name, int line) {
    const int slot = AllocateLocal();
    scopes_.back().names.insert_or_assign(name, Variable{VariableKind::Local, slot, line});
    return slot;
}

const Variable* ScopeChain::Find(std::string_view name) const {
    const std::string key(name);
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        auto found = scope->names.find(key);
        if (found != scope->names.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

} // namespace lumox::compiler
