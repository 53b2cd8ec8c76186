// The [] operators on plain objects and the for-in enumeration of their names.
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/objects/name_index.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"

namespace lumox {

namespace {

// The slot whose name is the text of a string key, or -1.
std::int64_t SlotNamed(Engine& engine, ScriptObject* object, const Value& key) {
    EnsureNameIndex(engine, object);
    return NameIndexFind(engine, object, StringToAnsi(key));
}

// Positions cover unnamed and deleted slots too: with slotCount 4, keys 0 to 3 qualify.
bool IsPosition(const ScriptObject* object, const Value& key) {
    return key.tag == TAG_INTEGER && key.as.integer >= 0 &&
           static_cast<std::uint64_t>(key.as.integer) < object->slotCount;
}

} // namespace

bool ObjectGetByKey(Engine& engine, const ScriptObject* object, const Value& key, Value& out) {
    out = Value::Undefined();
    switch (key.tag) {
    case TAG_INTEGER:
        if (!IsPosition(object, key)) return false;
        out = object->slots[key.as.integer].value;
        return true;
    case TAG_STRING: {
        // The cast is needed because a read may build the index; the slots themselves stay
        // unchanged.
        const std::int64_t s = SlotNamed(engine, const_cast<ScriptObject*>(object), key);
        if (s < 0) return false;
        out = object->slots[s].value;
        return true;
    }
    case TAG_SYMBOL:
        // ObjectGet also follows the prototype link, while the integer and string cases look at
        // this object's own slots.
        return ObjectGet(engine, object, key.as.symbol, out);
    default:
        return false;
    }
}

void ObjectPutByKey(Engine& engine, ScriptObject* object, const Value& key, const Value& value) {
    // The value may live in this object's slot array, which the reallocation below can move.
    const Value copy = value;
    switch (key.tag) {
    case TAG_INTEGER: {
        if (key.as.integer < 0) return;
        const auto k = static_cast<std::uint64_t>(key.as.integer);
        if (k >= object->slotCount) {
            // Checked by division before the size is computed, so sizeof(PropertySlot) * (k + 1)
            // cannot exceed kMaxBlockSize or overflow.
            if (k >= kMaxBlockSize / sizeof(PropertySlot)) RaiseError(engine, "Out of memory");
            object->slots = static_cast<PropertySlot*>(HeapRealloc(engine, object->slots, sizeof(PropertySlot) * (k + 1)));
            // Fills the gap as well as slot k: storing at 3 in an empty object creates unnamed
            // slots 0 to 3. The count goes up only after they are all initialized.
            for (std::uint64_t s = object->slotCount; s <= k; ++s) object->slots[s] = PropertySlot{kUnnamedSlot, Value{}, 0};
            object->slotCount = static_cast<std::uint32_t>(k + 1);
        }
        PropertySlot& slot = object->slots[k];
        // A deleted slot stored by position takes its value without a name, so a later put by
        // name does not reuse it and overwrite the value.
        if (slot.id == kDeletedSlot) slot.id = kUnnamedSlot;
        slot.value = copy;
        return;
    }
    case TAG_STRING:
        // Interning makes a string key and the symbol of the same text reach the same slot.
        ObjectPut(engine, object, Intern(engine, StringToAnsi(key)), copy);
        return;
    case TAG_SYMBOL:
        ObjectPut(engine, object, key.as.symbol, copy);
        return;
    default:
        return;
    }
}

// Deleting empties the slot but leaves it in place, so the positions of later slots and slotCount
// do not change. Absent names, positions out of range and other key types are ignored.
void ObjectDeleteByKey(Engine& engine, ScriptObject* object, const Value& key) {
    std::int64_t s = -1;
    switch (key.tag) {
    case TAG_INTEGER:
        if (IsPosition(object, key)) s = key.as.integer;
        break;
    case TAG_STRING:
        s = SlotNamed(engine, object, key);
        break;
    case TAG_SYMBOL:
        ObjectDelete(engine, object, key.as.symbol);
        return;
    default:
        return;
    }
    if (s < 0) return;
    PropertySlot& slot = object->slots[s];
    // Has to precede the id change: the removal finds its bucket through the slot's name, and a
    // leftover node would keep the deleted name visible to lookups and enumeration.
    NameIndexRemove(engine, object, static_cast<std::uint32_t>(s));
    slot.id = kDeletedSlot;
    slot.value = Value::Undefined();
}

// Each call counts from the first bucket again, so a caller passes i = 0, 1, 2 and so on until
// false. Adding or deleting names between calls can shift the positions.
bool ObjectEnumName(Engine& engine, ScriptObject* object, std::uint32_t i, Value& out) {
    EnsureNameIndex(engine, object);
    const NameIndexNode* node = NameIndexAt(object, i);
    if (node == nullptr) {
        out = Value::Undefined();
        return false;
    }
    out = StringFromAnsi(engine, node->name, node->length);
    return true;
}

} // namespace lumox
