/*
 * Builds functions from source text at run time and answers the methods of function values.
 * RegisterFunctionClass installs one class object both under the function tag and behind the
 * global name. Its construct handler joins the arguments with FunctionSource, runs the text in the
 * engine's context and fetches the compiled function from a numbered global.
 */
#include "engine/builtins/function/function_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

namespace lumox::corelib {

namespace {

// Arguments count from 1 and the last is the body. Non-strings are skipped, so a non-string in
// last place leaves the body empty; the string before it stays a parameter.
void ConstructFunction(Engine& engine, NativeClass*, Value* args, Value& result) {
    // Set first, because the failure paths below return without touching result.
    result = Value::Null();
    const std::int64_t count = ArgumentCount(args);
    std::vector<std::string> parameters;
    std::string body;
    for (std::int64_t i = 1; i <= count; ++i) {
        if (args[i].tag != TAG_STRING) continue;
        if (i == count) body = StringToAnsi(args[i]);
        else parameters.push_back(StringToAnsi(args[i]));
    }
    ScriptContext* context = ContextOfEngine(engine);
    if (context == nullptr) return;
    const std::string source = FunctionSource(parameters, body);
    // Must be read before RunTextN: compiling advances the counter, and the global carries the
    // earlier number.
    const std::uint32_t number = engine.anonymousFunctionCounter;
    if (RunTextN(*context, source.data(), source.size()) != 1) return;
    const Value function = GlobalValue(engine, "@F_" + std::to_string(number));
    if (function.tag == TAG_FUNCTION) result = function;
}

int InvokeFunction(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value*) {
    if (method == engine.idToString) {
        result = TextValue(engine, "[object Function]");
        return 1;
    }
    if (method == engine.idValueOf) {
        result = instance == nullptr ? GlobalValue(engine, "Function") : *static_cast<const Value*>(instance);
        return 1;
    }
    return 0;
}

} // namespace

// Parameters "a" and "b" with body "return a+b" give "function (a, b) {return a+b}".
std::string FunctionSource(const std::vector<std::string>& parameters, const std::string& body) {
    std::string source = "function (";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) source += ", ";
        source += parameters[i];
    }
    source += ") {";
    source += body;
    source += "}";
    return source;
}

void RegisterFunctionClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->construct = ConstructFunction;
    cls->invoke = InvokeFunction;
    engine.tagClasses[TAG_FUNCTION] = cls;
    BindClassObject(engine, "Function", cls);
}

} // namespace lumox::corelib
