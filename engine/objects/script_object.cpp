/*
 * Named properties are found by scanning an object's slot array from the front, and a read moves
 * on to the prototype only after the whole scan has missed. Writes and deletes stay on the given
 * object and pass each added or removed slot position to the name index, so that index and the
 * array agree. A deleted slot keeps its position for a later put, which leaves the other slots
 * where they are.
 */
#include "engine/objects/script_object.h"

#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/name_index.h"

namespace lumox {

namespace {

// The object's own slot for id (or null), and its prototype when that slot is absent.
const PropertySlot* FindOwn(const Engine& engine, const ScriptObject* object, SymbolId id,
                            const ScriptObject** prototype) {
    *prototype = nullptr;
    bool protoSeen = false;
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        const PropertySlot& slot = object->slots[s];
        if (slot.id == id) return &slot;
        // Only the first __proto__ slot counts; when it holds a non-object the chain ends here.
        if (!protoSeen && slot.id == engine.idProto) {
            protoSeen = true;
            if (slot.value.tag == TAG_OBJECT) *prototype = slot.value.as.object;
        }
    }
    return nullptr;
}

const ScriptObject* PrototypeOf(const Engine& engine, const ScriptObject* object) {
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        const PropertySlot& slot = object->slots[s];
        if (slot.id == engine.idProto) return slot.value.tag == TAG_OBJECT ? slot.value.as.object : nullptr;
    }
    return nullptr;
}

} // namespace

ScriptObject* NewObject(Engine& engine) {
    auto* object = static_cast<ScriptObject*>(HeapAlloc(engine, sizeof(ScriptObject)));
    *object = ScriptObject{nullptr, nullptr, 0, nullptr};
    return object;
}

bool ObjectGet(const Engine& engine, const ScriptObject* object, SymbolId id, Value& out) {
    // A second walker follows the same links at half speed: meeting it means a cycle.
    const ScriptObject* slow = object;
    // For A -> B -> A the walker goes to B, A, B while slow goes A, B, B, so they meet on the
    // third step. An object that is its own prototype is caught on the first.
    bool advanceSlow = false;
    while (object != nullptr) {
        const ScriptObject* prototype = nullptr;
        if (const PropertySlot* slot = FindOwn(engine, object, id, &prototype)) {
            out = slot->value;
            return true;
        }
        object = prototype;
        if (advanceSlow) slow = PrototypeOf(engine, slow);
        advanceSlow = !advanceSlow;
        if (object != nullptr && object == slow) break;
    }
    out = Value::Undefined();
    return false;
}

void ObjectPut(Engine& engine, ScriptObject* object, SymbolId id, const Value& value) {
    const Value copy = value;  // value may live in the slot array that is about to grow
    std::int64_t lastDeleted = -1;
    // The scan runs to the end even after a deleted slot is seen, because id may still follow;
    // stopping early could store the name twice.
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        PropertySlot& slot = object->slots[s];
        if (slot.id == id) {
            slot.value = copy;
            return;
        }
        if (slot.id == kDeletedSlot) lastDeleted = s;
    }
    std::uint32_t s;
    if (lastDeleted >= 0) {
        s = static_cast<std::uint32_t>(lastDeleted);
    } else {
        // The array grows by exactly one slot and may move, so slot pointers taken before a put
        // must not be used after it.
        object->slots = static_cast<PropertySlot*>(
            HeapRealloc(engine, object->slots, sizeof(PropertySlot) * (std::size_t{object->slotCount} + 1)));
        s = object->slotCount++;
    }
    object->slots[s] = PropertySlot{id, copy, 0};
    NameIndexAdd(engine, object, s);
}

void ObjectDelete(Engine& engine, ScriptObject* object, SymbolId id) {
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        PropertySlot& slot = object->slots[s];
        if (slot.id != id) continue;
        // The index entry goes first, while the slot still carries the id being removed.
        NameIndexRemove(engine, object, s);
        slot.id = kDeletedSlot;
        slot.value = Value::Undefined();
        return;
    }
}

} // namespace lumox
