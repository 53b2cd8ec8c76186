#include "engine/builtins/object/object_class.h"

#include "engine/binding/native_class.h"
#include "engine/builtins/corelib/class_helpers.h"
#include "engine/binding/arguments.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"

namespace lumox::corelib {

namespace {

bool IsNothing(const Value& value) { return value.tag == TAG_UNDEFINED || value.tag == TAG_NULL; }

// The values ToObject accepts (a string gives a new string); anything else passes unchanged.
bool ConvertsToObject(const Value& value) {
    switch (value.tag) {
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_STRING:
    case TAG_DOUBLE:
    case TAG_ARRAY:
    case TAG_NATIVE:
    case TAG_FUNCTION:
    case TAG_NAN: return true;
    default: return false;
    }
}

// A new object has no slots at all, not even __proto__: the Object class answers for it.
Value EmptyObject(Engine& engine) { return Value::Object(NewObject(engine)); }

// Object(), Object(undefined), Object(null): a new empty object; Object(x): ToObject(x).
void CallObject(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    const Value* x = ArgumentAt(args, 1);
    if (x == nullptr || IsNothing(*x)) result = EmptyObject(engine);
    else if (ConvertsToObject(*x)) result = ToObject(engine, *x);
    else result = *x;
}

// new Object(...): as the call, and an object argument is that same object. A negative count
// (never produced for Object) reads as no argument.
void ConstructObject(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    CallObject(engine, cls, nullptr, result, args);
}

int InvokeObject(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value*) {
    const bool classObject = instance == nullptr;
    if (method == engine.idToString) {
        result = TextValue(engine, classObject ? kClassObjectText : "[object Object]");
        return 1;
    }
    if (method == engine.idValueOf) {
        result = classObject ? GlobalValue(engine, "Object") : *static_cast<const Value*>(instance);
        return 1;
    }
    if (method == engine.idToSource) {
        result = classObject ? TextValue(engine, "new Object()") : Value::Undefined();
        return 1;
    }
    return 0;
}

} // namespace

void RegisterObjectClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->call = CallObject;
    cls->construct = ConstructObject;
    cls->invoke = InvokeObject;
    engine.tagClasses[TAG_OBJECT] = cls;
    BindClassObject(engine, "Object", cls);
}

} // namespace lumox::corelib
