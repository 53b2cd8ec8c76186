/*
 * Stores the stack top before collecting, so the hook called afterwards finds it current; an
 * answer of 3 raises "hook break 3".
 */
#include "engine/vm/collection_point.h"

#include "engine/core/runtime_error.h"

#include <string>

namespace lumox {

void CollectAndCallHook(Engine& engine, Value* stackTop) {
    engine.stackTop = stackTop;
    Collect(engine, stackTop);
    if (engine.vm.hook == nullptr) return;
    const int answer = engine.vm.hook(2, engine.vm.hookData);
    if (answer != 0) RaiseError(engine, "hook break " + std::to_string(answer));
}

} // namespace lumox
