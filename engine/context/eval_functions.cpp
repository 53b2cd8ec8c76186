#include "engine/context/eval_functions.h"

#include "engine/binding/native_class.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

#include <string>

namespace lumox {

namespace {


// The result of a run is the last result; a text that fails leaves undefined.
void Eval(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    if (args[0].as.integer < 1) {
        result = Value::Undefined();
        return;
    }
    if (args[1].tag != TAG_STRING) {
        result = args[1];
        return;
    }
    const std::string text = StringToAnsi(args[1]);
    result = RunTextN(*ContextOfEngine(engine), text.data(), text.size()) == 1 ? engine.lastResult : Value::Undefined();
}

void EvalSource(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    if (args[0].as.integer < 1 || args[1].tag != TAG_STRING) return;
    const std::string path = StringToAnsi(args[1]);
    if (RunSourceFile(*ContextOfEngine(engine), path.c_str()) == 1) result = engine.lastResult;
}

} // namespace

// The classes' user data also names the context, for code written before ContextOfEngine.
void BindEvalFunctions(ScriptContext& context) {
    BindGlobalFunction(*context.engine, "eval", &Eval)->userData = &context;
    BindGlobalFunction(*context.engine, "evals", &EvalSource)->userData = &context;
}

} // namespace lumox
