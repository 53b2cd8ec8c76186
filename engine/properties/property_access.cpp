/*
 * Reads and writes of v.name are routed by the value's tag. A class's property callback gets the
 * first say, and a nonzero result ends the operation; otherwise the name goes to a script object
 * attached to the value or to the class prototype. Strings, arrays and functions get their
 * attached object lazily, on the first stored property or the first read of __proto__ when a tag
 * class exists.
 */
#include "engine/properties/property_access.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/warning.h"
#include "engine/functions/function_records.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"

namespace lumox {

namespace {

// Returns the address of the field, not its content, so callers can create or replace the object
// in place.
ScriptObject** PropertyObjectField(const Value& value) {
    switch (value.tag) {
    case TAG_STRING: return &value.as.string->properties;
    case TAG_ARRAY: return &value.as.array->properties;
    case TAG_FUNCTION: return &value.as.function->properties;
    default: return nullptr;
    }
}

void WarnName(Engine& engine, std::string_view pattern, SymbolId id) {
    WarnWithName(engine, pattern, SymbolName(engine, id));
}

bool GetNativeProperty(Engine& engine, NativeHandle* handle, SymbolId id, Value& out) {
    NativeClass* cls = handle->cls;
    if (cls->property != nullptr && cls->property(engine, cls, handle->instance, id, PROPERTY_GET, out)) return true;
    // A handle without its own property object works directly on the class prototype.
    ScriptObject* own = handle->properties != nullptr ? handle->properties : cls->prototype;
    // For a native, __proto__ names this object itself, not the __proto__ slot inside it.
    if (id == engine.idProto) {
        out = Value::Object(own);
        return true;
    }
    return ObjectGet(engine, own, id, out);
}

void SetNativeProperty(Engine& engine, NativeHandle* handle, SymbolId id, const Value& x) {
    NativeClass* cls = handle->cls;
    // Without a callback the write is refused here, even for a name the prototype holds; reads
    // have no such condition.
    if (cls->property == nullptr) {
        WarnName(engine, warning::kUndefinedProperty, id);
        return;
    }
    // The callback takes a mutable cell, so it gets a copy and x stays intact for the steps below.
    Value cell = x;
    if (cls->property(engine, cls, handle->instance, id, PROPERTY_SET, cell)) return;
    if (id == engine.idProto) {
        if (x.tag != TAG_OBJECT) {
            WarnName(engine, warning::kWrongType, id);
            return;
        }
        // On a handle without its own object this swaps the prototype of the whole class.
        if (handle->properties != nullptr) handle->properties = x.as.object;
        else cls->prototype = x.as.object;
        return;
    }
    ObjectPut(engine, handle->properties != nullptr ? handle->properties : cls->prototype, id, x);
}

} // namespace

ScriptObject* PropertyObjectOf(Engine& engine, const Value& value, bool create) {
    ScriptObject** field = PropertyObjectField(value);
    if (field == nullptr) return nullptr;
    if (*field == nullptr && create) {
        ScriptObject* object = NewObject(engine);
        *field = object;
        // The tag is a valid index here, since only strings, arrays and functions have a field.
        // Without a tag class the object gets no __proto__.
        if (const NativeClass* cls = engine.tagClasses[value.tag]) {
            ObjectPut(engine, object, engine.idProto, Value::Object(cls->prototype));
        }
    }
    return *field;
}

bool GetProperty(Engine& engine, const Value& value, SymbolId id, Value& out) {
    out = Value::Undefined();
    switch (value.tag) {
    case TAG_UNDEFINED:
    case TAG_NULL:
    case TAG_SYMBOL:
        return false;
    case TAG_NATIVE:
        return GetNativeProperty(engine, value.as.native, id, out);
    case TAG_OBJECT:
        return ObjectGet(engine, value.as.object, id, out);
    default:
        break;
    }
    NativeClass* cls = value.tag < kTagCount ? engine.tagClasses[value.tag] : nullptr;
    if (cls != nullptr && cls->property != nullptr) {
        // The callback receives the address of this local copy as its instance, so the pointer is
        // good only during the call.
        Value receiver = value;
        if (cls->property(engine, cls, &receiver, id, PROPERTY_GET, out)) return true;
    }
    const bool hasPropertyObject = PropertyObjectField(value) != nullptr;
    if (id == engine.idProto && hasPropertyObject && cls != nullptr) {
        out = Value::Object(PropertyObjectOf(engine, value, true));
        return true;
    }
    // An ordinary read passes create as false and so allocates no property object.
    if (ScriptObject* own = PropertyObjectOf(engine, value, false)) {
        if (ObjectGet(engine, own, id, out)) return true;
    }
    // This serves values with no property object yet, and those whose object was replaced by one
    // that does not link to the class prototype.
    if (cls != nullptr) return ObjectGet(engine, cls->prototype, id, out);
    out = Value::Undefined();
    return false;
}

void SetProperty(Engine& engine, const Value& value, SymbolId id, const Value& x) {
    switch (value.tag) {
    case TAG_NATIVE:
        SetNativeProperty(engine, value.as.native, id, x);
        return;
    case TAG_OBJECT:
        ObjectPut(engine, value.as.object, id, x);
        return;
    default:
        break;
    }
    NativeClass* cls = value.tag < kTagCount ? engine.tagClasses[value.tag] : nullptr;
    if (cls != nullptr && cls->property != nullptr) {
        Value receiver = value;
        Value cell = x;
        if (cls->property(engine, cls, &receiver, id, PROPERTY_SET, cell)) return;
    }
    ScriptObject** field = PropertyObjectField(value);
    if (field == nullptr) {
        WarnName(engine, warning::kUndefinedProperty, id);
        return;
    }
    // Assigning __proto__ replaces the whole property object, so names stored on the value earlier
    // are no longer found through it.
    if (id == engine.idProto) {
        if (x.tag != TAG_OBJECT) WarnName(engine, warning::kWrongType, id);
        else *field = x.as.object;
        return;
    }
    ObjectPut(engine, PropertyObjectOf(engine, value, true), id, x);
}

} // namespace lumox
