/*
 * Turns a value into a primitive boolean and answers two methods for booleans. Calling and
 * constructing share one conversion, so construction allocates no instance here; method calls get
 * a pointer to the boolean value itself, or null for the class object.
 */
#include "engine/builtins/boolean/boolean_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"

namespace lumox::corelib {

namespace {

void CallBoolean(Engine&, NativeClass*, void*, Value& result, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    result = Value::Boolean(x != nullptr && ToBoolean(*x));
}

void ConstructBoolean(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    CallBoolean(engine, cls, nullptr, result, args);
}

// Returning 1 means result has been set; 0 leaves it untouched and tells the caller that the
// method was not answered here.
int InvokeBoolean(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value*) {
    const Value* self = static_cast<const Value*>(instance);
    if (method == engine.idToString) {
        result = TextValue(engine, self == nullptr ? kClassObjectText : (self->as.boolean != 0 ? "true" : "false"));
        return 1;
    }
    if (method == engine.idValueOf) {
        // The global is read at call time, so after a script assigns 5 to Boolean this gives 5.
        result = self == nullptr ? GlobalValue(engine, "Boolean") : *self;
        return 1;
    }
    return 0;
}

} // namespace

void RegisterBooleanClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->call = CallBoolean;
    cls->construct = ConstructBoolean;
    cls->invoke = InvokeBoolean;
    engine.tagClasses[TAG_BOOLEAN] = cls;
    BindClassObject(engine, "Boolean", cls);
}

} // namespace lumox::corelib
