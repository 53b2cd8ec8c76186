// Object(), Object(undefined), Object(null) and their `new` forms give a new empty object (no
// slots at all: the Object class answers for what the object lacks); any other argument is
// returned as it is until conversion to objects exists.
#include "engine/binding/native_class.h"
#include "engine/builtins/core/core_classes.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"

namespace lumox {
namespace {

void MakeObject(Engine& engine, NativeClass*, Value* args, Value& result) {
    const std::int64_t count = args[0].tag == TAG_INTEGER ? args[0].as.integer : 0;
    if (count == 1 && args[1].tag != TAG_UNDEFINED && args[1].tag != TAG_NULL) {
        result = args[1];
        return;
    }
    result = Value::Object(NewObject(engine));
}

void CallObject(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    MakeObject(engine, cls, args, result);
}

} // namespace

void RegisterObjectClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->construct = MakeObject;
    cls->call = CallObject;
    engine.tagClasses[TAG_OBJECT] = cls;
    BindClassObject(engine, "Object", cls);
}

} // namespace lumox
