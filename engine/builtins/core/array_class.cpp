// Array(...) and new Array(...): exactly one integer argument n gives an array of length n with
// no elements; otherwise the arguments are the elements in order. A negative count (array
// literals) means that the |count| arguments are the elements, even a single integer. The new
// array's property object is made at once, its prototype the class prototype.
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/builtins/core/core_classes.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"

namespace lumox {
namespace {

void MakeArray(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    const std::int64_t count = args[0].tag == TAG_INTEGER ? args[0].as.integer : 0;
    ArrayRecord* array = NewArray(engine);
    result = Value::Array(array);
    array->properties = NewObject(engine);
    ObjectPut(engine, array->properties, engine.idProto, Value::Object(cls->prototype));
    if (count == 1 && args[1].tag == TAG_INTEGER && args[1].as.integer >= 0) {
        array->length = static_cast<std::uint64_t>(args[1].as.integer);
        return;
    }
    const std::int64_t elements = count < 0 ? -count : count;
    for (std::int64_t i = 0; i < elements; ++i) {
        ArrayPut(engine, array, static_cast<std::uint64_t>(i), args[1 + i]);
    }
    array->length = static_cast<std::uint64_t>(elements);
}

void CallArray(Engine& engine, NativeClass* cls, void*, Value& result, Value* args) {
    MakeArray(engine, cls, args, result);
}

} // namespace

void RegisterArrayClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->construct = MakeArray;
    cls->call = CallArray;
    engine.tagClasses[TAG_ARRAY] = cls;
    BindClassObject(engine, "Array", cls);
}

} // namespace lumox
