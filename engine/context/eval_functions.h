// The globals `eval` (compile and run a text as a new module in the global scope) and `evals`
// (compile and run a source file), bound by CreateContext after the classes.
#pragma once

namespace lumox {

struct ScriptContext;

void BindEvalFunctions(ScriptContext& context);

} // namespace lumox
