/*
 * Asks a value for a conversion method: native handles answer through their class's invoke,
 * objects first through a script property, and other tags through the class registered for the
 * tag.
 */
#include "engine/conversions/conversion_call.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"

namespace lumox {

namespace {
bool Invoke(Engine& engine, NativeClass* cls, void* instance, SymbolId method, Value& result) {
    if (cls == nullptr || cls->invoke == nullptr) return false;
    // A lone count cell of 0: the method gets no arguments.
    Value args[1] = {Value::Integer(0)};
    result = Value::Undefined();
    return cls->invoke(engine, cls, instance, method, result, args) != 0;
}
} // namespace

bool CallConversionMethod(Engine& engine, const Value& value, SymbolId method, Value& result) {
    result = Value::Undefined();
    if (value.tag == TAG_NATIVE) {
        NativeHandle* handle = value.as.native;
        return Invoke(engine, handle->cls, handle->instance, method, result);
    }
    if (value.tag >= kTagCount) return false;
    // invoke takes a mutable instance pointer, so it gets a copy, not the caller's const value.
    Value receiver = value;
    if (value.tag == TAG_OBJECT) {
        Value function;
        if (ObjectGet(engine, value.as.object, method, function)) {
            // A property that is found but is not a function ends the search; the class is not
            // asked.
            if (function.tag != TAG_FUNCTION || engine.runFunction == nullptr) return false;
            return engine.runFunction(engine, value, function, result);
        }
    }
    return Invoke(engine, engine.tagClasses[value.tag], &receiver, method, result);
}

} // namespace lumox
