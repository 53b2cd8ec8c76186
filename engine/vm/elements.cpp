/*
 * Reads, writes, deletes and enumerates elements by switching on the tag of the container and then
 * on that of the key. Strings, arrays and objects hand the work to their own modules, while native
 * handles go through class slots, engine hooks or named properties. Arrays and native handles warn
 * about a key type they can't use; a container that has no elements is passed over silently.
 * Enumeration keeps no state here: the caller supplies the container and the position at each
 * step.
 */
#include "engine/vm/elements.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/warning.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_index.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <cmath>

namespace lumox {

namespace {

// An array index: an integer or a (truncated) double, as its low 32 bits.
bool ArrayIndex(const Value& key, std::uint64_t& index) {
    if (key.tag == TAG_INTEGER) {
        // Only the low 32 bits count, so -1 reads index 4294967295.
        index = static_cast<std::uint32_t>(key.as.integer);
        return true;
    }
    if (key.tag == TAG_DOUBLE) {
        // The fraction is dropped first, so 2.9 means element 2.
        index = static_cast<std::uint32_t>(TruncateToInt64(key.as.real));
        return true;
    }
    return false;
}

// The key is turned into text before it is interned, so string keys lead to the same symbols as
// property names.
SymbolId InternKey(Engine& engine, const Value& key) { return Intern(engine, StringToAnsi(key)); }

// The order of the checks matters: an ActiveXObject with an invoke slot takes keys of every type,
// so the integer and string rules below apply to the other handles.
Value GetNativeElement(Engine& engine, NativeHandle* handle, const Value& key) {
    Value result;
    const Value self = Value::Native(handle);
    if (IsInstanceOf(engine, self, "ActiveXObject") && handle->cls->invoke != nullptr) {
        // Laid out like the argument cells of a script call, with the count first and then the
        // single argument.
        Value args[2] = {Value::Integer(1), key};
        if (handle->cls->invoke(engine, handle->cls, handle->instance, Intern(engine, "Item"), result, args)) {
            return result;
        }
        return Value::Undefined();
    }
    if (key.tag == TAG_INTEGER) {
        // Integer keys work only on a StructArray, and only once the engine hook is set; otherwise
        // the read gives undefined without a warning.
        if (engine.vm.structElementGet != nullptr && IsInstanceOf(engine, self, "StructArray")) {
            engine.vm.structElementGet(engine, handle, key.as.integer, result);
            return result;
        }
        return Value::Undefined();
    }
    if (key.tag == TAG_STRING) {
        const SymbolId id = InternKey(engine, key);
        // A class without a property slot can't answer a named read, so the name is reported
        // instead of being looked up.
        if (handle->cls->property == nullptr) {
            WarnWithName(engine, warning::kUndefinedProperty, SymbolName(engine, id));
            return Value::Undefined();
        }
        GetProperty(engine, self, id, result);
        return result;
    }
    // Doubles end here too: unlike an array, a native handle doesn't truncate 1.0 to an index.
    Warn(engine, warning::kInvalidIndex);
    return Value::Undefined();
}

// An integer write that no StructArray hook takes is dropped silently, matching the read that
// gives undefined.
void SetNativeElement(Engine& engine, NativeHandle* handle, const Value& key, const Value& value) {
    const Value self = Value::Native(handle);
    if (key.tag == TAG_INTEGER) {
        if (engine.vm.structElementSet != nullptr && IsInstanceOf(engine, self, "StructArray")) {
            engine.vm.structElementSet(engine, handle, key.as.integer, value);
        }
        return;
    }
    if (key.tag == TAG_STRING) {
        SetProperty(engine, self, InternKey(engine, key), value);
        return;
    }
    Warn(engine, warning::kInvalidIndex);
}

} // namespace

Value GetElement(Engine& engine, const Value& object, const Value& key) {
    Value result;
    switch (object.tag) {
    case TAG_STRING:
        StringGetElement(engine, object.as.string, key, result);
        return result;
    case TAG_ARRAY: {
        std::uint64_t index = 0;
        if (!ArrayIndex(key, index)) {
            Warn(engine, warning::kInvalidIndex);
            return Value::Undefined();
        }
        ArrayGet(object.as.array, index, result);
        return result;
    }
    case TAG_OBJECT:
        // A symbol key is already interned and goes straight to the lookup; other keys are left to
        // the by-key variant to resolve.
        if (key.tag == TAG_SYMBOL) ObjectGet(engine, object.as.object, key.as.symbol, result);
        else ObjectGetByKey(engine, object.as.object, key, result);
        return result;
    case TAG_NATIVE: return GetNativeElement(engine, object.as.native, key);
    default: return Value::Undefined();
    }
}

void SetElement(Engine& engine, const Value& object, const Value& key, const Value& value) {
    switch (object.tag) {
    case TAG_STRING:
        StringSetElement(engine, object.as.string, key, value);
        return;
    case TAG_ARRAY: {
        std::uint64_t index = 0;
        if (!ArrayIndex(key, index)) {
            Warn(engine, warning::kInvalidIndex);
            return;
        }
        ArrayPut(engine, object.as.array, index, value);
        return;
    }
    case TAG_OBJECT:
        if (key.tag == TAG_SYMBOL) ObjectPut(engine, object.as.object, key.as.symbol, value);
        else ObjectPutByKey(engine, object.as.object, key, value);
        return;
    case TAG_NATIVE:
        SetNativeElement(engine, object.as.native, key, value);
        return;
    default: return;
    }
}

void DeleteElement(Engine& engine, const Value& object, const Value& key) {
    if (object.tag == TAG_OBJECT) {
        if (key.tag == TAG_SYMBOL) ObjectDelete(engine, object.as.object, key.as.symbol);
        else ObjectDeleteByKey(engine, object.as.object, key);
    } else if (object.tag == TAG_ARRAY && key.tag == TAG_INTEGER && key.as.integer >= 0 &&
               static_cast<std::uint64_t>(key.as.integer) < object.as.array->length) {
        // Reached only for an integer key inside the array. A negative index, one at or past
        // length, or a double such as 1.0 deletes nothing.
        ArrayRemoveShift(engine, object.as.array, static_cast<std::uint64_t>(key.as.integer));
    }
}

// Both arguments are overwritten, so the caller must keep its own copy of the container and of the
// counter for the next step. For the string "ab" at position 0, object becomes the character code
// 97 and position becomes true.
void EnumerateStep(Engine& engine, Value& object, Value& position) {
    const bool integer = position.tag == TAG_INTEGER && position.as.integer >= 0;
    const auto i = integer ? static_cast<std::uint64_t>(position.as.integer) : 0;
    if (integer && object.tag == TAG_STRING && i < object.as.string->length) {
        object = Value::Integer(static_cast<std::uint16_t>(object.as.string->chars[i]));
        position = Value::Boolean(true);
    } else if (integer && object.tag == TAG_ARRAY && i < object.as.array->length) {
        // Read into a local first, because the array is reached through object, which is
        // overwritten next.
        Value element;
        ArrayGet(object.as.array, i, element);
        object = element;
        position = Value::Boolean(true);
    } else if (integer && object.tag == TAG_OBJECT && i <= 0xFFFFFFFFu) {
        Value name;
        // The index is narrowed to 32 bits, and the bound in the condition keeps 2^32 from
        // wrapping to 0 and starting the names again.
        const bool found = ObjectEnumName(engine, object.as.object, static_cast<std::uint32_t>(i), name);
        object = name;
        // Strings and arrays are checked against their length beforehand; for an object the lookup
        // itself tells whether a name was left.
        position = Value::Boolean(found);
    } else {
        // The end of a string or array, a negative or non-integer position and a container of
        // another type all finish the loop this way.
        object = Value::Undefined();
        position = Value::Boolean(false);
    }
}

} // namespace lumox
