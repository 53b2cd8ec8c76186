#include "engine/context/eval_functions.h"

#include "engine/binding/native_class.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

#include <string>

namespace lumox {

namespace {

// The class's user data is the context, which the natives need to compile.
ScriptContext& ContextOf(NativeClass* cls) { return *static_cast<ScriptContext*>(cls->userData); }

// The result of a run is the last result; a text that fails leaves undefined.
void Eval(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    if (args[0].as.integer < 1) {
        result = Value::Undefined();
        return;
    }
    if (args[1].tag != TAG_STRING) {
        result = args[1];
        return;
    }
    const std::string text = StringToAnsi(args[1]);
    result = RunTextN(ContextOf(cls), text.data(), text.size()) == 1 ? engine.lastResult : Value::Undefined();
}

void EvalSource(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    result = Value::Undefined();
    if (args[0].as.integer < 1 || args[1].tag != TAG_STRING) return;
    const std::string path = StringToAnsi(args[1]);
    if (RunSourceFile(ContextOf(cls), path.c_str()) == 1) result = engine.lastResult;
}

} // namespace

void BindEvalFunctions(ScriptContext& context) {
    BindGlobalFunction(*context.engine, "eval", &Eval)->userData = &context;
    BindGlobalFunction(*context.engine, "evals", &EvalSource)->userData = &context;
}

} // namespace lumox
