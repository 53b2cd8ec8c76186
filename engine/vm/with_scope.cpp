/*
 * Resolves a name against a frame's with-objects from index 0 upward and stops at the first that
 * has it; a false result sends the caller on to the global. Loads go through the general property
 * lookup. Stores branch on the target's tag and, apart from class slots and the prototype id,
 * write only where the name already exists. After each miss, loads and stores pass a collection
 * point, for which they need stackTop; deletion has none.
 */
#include "engine/vm/with_scope.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/core/warning.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/value/with_list.h"
#include "engine/vm/collection_point.h"

namespace lumox {

namespace {

bool StoreIntoNative(Engine& engine, NativeHandle* handle, SymbolId id, const Value& x) {
    NativeClass* cls = handle->cls;
    // The slot takes a mutable cell for reads and stores alike; the copy keeps x intact for the
    // fallbacks below.
    Value cell = x;
    if (cls->property != nullptr && cls->property(engine, cls, handle->instance, id, PROPERTY_SET, cell)) return true;
    // A handle with its own property object gets that object replaced. Without one the class
    // prototype changes, which affects the class's other instances as well.
    if (id == engine.idProto && x.tag == TAG_OBJECT) {
        if (handle->properties != nullptr) handle->properties = x.as.object;
        else cls->prototype = x.as.object;
        return true;
    }
    // Only receives the probe's value; what matters is whether the name exists.
    Value found;
    if (handle->properties != nullptr && ObjectGet(engine, handle->properties, id, found)) {
        ObjectPut(engine, handle->properties, id, x);
        return true;
    }
    // The store goes into the shared prototype itself and creates no own property on the handle.
    if (ObjectGet(engine, cls->prototype, id, found)) {
        ObjectPut(engine, cls->prototype, id, x);
        return true;
    }
    return false;
}

bool StoreIntoOther(Engine& engine, Value& target, SymbolId id, const Value& x) {
    // The range check comes first because the tag is used as an array index.
    NativeClass* cls = target.tag < kTagCount ? engine.tagClasses[target.tag] : nullptr;
    if (cls == nullptr) return false;
    Value cell = x;
    // Here the slot gets the address of the value cell as its instance, not a handle's instance
    // pointer.
    if (cls->property != nullptr && cls->property(engine, cls, &target, id, PROPERTY_SET, cell)) return true;
    ScriptObject* own = PropertyObjectOf(engine, target, false);
    Value found;
    // The prototype id is left out because SetProperty handles it below.
    if (own != nullptr && id != engine.idProto && ObjectGet(engine, own, id, found)) {
        ObjectPut(engine, own, id, x);
        return true;
    }
    if (id == engine.idProto && x.tag == TAG_OBJECT && PropertyObjectOf(engine, target, false) != nullptr) {
        SetProperty(engine, target, id, x);
        return true;
    }
    return false;
}

} // namespace

bool LoadFromWith(Engine& engine, WithList* list, SymbolId id, Value& out, Value* stackTop) {
    if (list == nullptr) return false;
    for (std::uint32_t i = 0; i < list->count; ++i) {
        const Value target = list->values()[i];
        if (GetProperty(engine, target, id, out)) return true;
        CollectionPoint(engine, stackTop);
    }
    return false;
}

bool StoreIntoWith(Engine& engine, WithList* list, SymbolId id, const Value& x, Value* stackTop) {
    if (list == nullptr) return false;
    for (std::uint32_t i = 0; i < list->count; ++i) {
        // A local copy: whatever a class slot does to the cell itself does not reach the list.
        Value target = list->values()[i];
        bool stored = false;
        Value found;
        switch (target.tag) {
        case TAG_NATIVE: stored = StoreIntoNative(engine, target.as.native, id, x); break;
        case TAG_OBJECT:
            if (ObjectGet(engine, target.as.object, id, found)) {
                ObjectPut(engine, target.as.object, id, x);
                stored = true;
            }
            break;
        default: stored = StoreIntoOther(engine, target, id, x); break;
        }
        if (stored) return true;
        CollectionPoint(engine, stackTop);
    }
    return false;
}

void DeleteFromWith(Engine& engine, WithList* list, SymbolId id) {
    if (list == nullptr) return;
    for (std::uint32_t i = 0; i < list->count; ++i) {
        const Value target = list->values()[i];
        Value found;
        // Natives and other values are passed over even if they have the name. Deletion ends at
        // the first match, so the same name in a later with-object survives.
        if (target.tag == TAG_OBJECT && ObjectGet(engine, target.as.object, id, found)) {
            ObjectDelete(engine, target.as.object, id);
            return;
        }
    }
}

void WarnIfUndefinedGlobal(Engine& engine, const Value& value, SymbolId id) {
    if (value.tag == TAG_UNDEFINED && (engine.flags & kEngineWarnUndefined) != 0) {
        WarnWithName(engine, "Warning: using undefined variable \"%s\"", SymbolName(engine, id));
    }
}

} // namespace lumox
