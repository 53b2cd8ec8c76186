#include "engine/objects/script_object.h"

#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/name_index.h"

namespace lumox {

namespace {

// The prototype an object links to through its __proto__ slot, given that slot's position.
const ScriptObject* LinkedPrototype(const ScriptObject* object, std::int64_t protoSlot) {
    if (protoSlot < 0) return nullptr;
    const Value& link = object->slots[protoSlot].value;
    return link.tag == TAG_OBJECT ? link.as.object : nullptr;
}

// The object's own slot for id (or null), and its prototype when that slot is absent.
const PropertySlot* FindOwn(const Engine& engine, const ScriptObject* object, SymbolId id,
                            const ScriptObject** prototype) {
    *prototype = nullptr;
    if (object->nameIndex != nullptr) {
        const std::int64_t s = NameIndexFindId(object, id);
        if (s >= 0) return &object->slots[s];
        *prototype = LinkedPrototype(object, NameIndexFindId(object, engine.idProto));
        return nullptr;
    }
    bool protoSeen = false;
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        const PropertySlot& slot = object->slots[s];
        if (slot.id == id) return &slot;
        if (!protoSeen && slot.id == engine.idProto) {
            protoSeen = true;
            if (slot.value.tag == TAG_OBJECT) *prototype = slot.value.as.object;
        }
    }
    return nullptr;
}

const ScriptObject* PrototypeOf(const Engine& engine, const ScriptObject* object) {
    if (object->nameIndex != nullptr) return LinkedPrototype(object, NameIndexFindId(object, engine.idProto));
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        const PropertySlot& slot = object->slots[s];
        if (slot.id == engine.idProto) return slot.value.tag == TAG_OBJECT ? slot.value.as.object : nullptr;
    }
    return nullptr;
}

// The slot of id, or -1.
std::int64_t OwnSlot(const ScriptObject* object, SymbolId id) {
    if (object->nameIndex != nullptr) return NameIndexFindId(object, id);
    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
        if (object->slots[s].id == id) return s;
    }
    return -1;
}

// The deleted slot at the highest position, or -1.
std::int64_t LastDeletedSlot(ScriptObject* object) {
    if (object->nameIndex != nullptr) return NameIndexLastDeleted(object);
    for (std::uint32_t s = object->slotCount; s-- > 0;) {
        if (object->slots[s].id == kDeletedSlot) return s;
    }
    return -1;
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
    const std::int64_t existing = OwnSlot(object, id);
    if (existing >= 0) {
        object->slots[existing].value = copy;
        return;
    }
    const std::int64_t lastDeleted = LastDeletedSlot(object);
    std::uint32_t s;
    if (lastDeleted >= 0) {
        s = static_cast<std::uint32_t>(lastDeleted);
    } else {
        object->slots = static_cast<PropertySlot*>(
            HeapRealloc(engine, object->slots, sizeof(PropertySlot) * (std::size_t{object->slotCount} + 1)));
        s = object->slotCount++;
    }
    object->slots[s] = PropertySlot{id, copy, 0};
    if (object->nameIndex == nullptr && object->slotCount >= kNameIndexSlots) EnsureNameIndex(engine, object);
    else NameIndexAdd(engine, object, s);
}

void ObjectDelete(Engine& engine, ScriptObject* object, SymbolId id) {
    const std::int64_t s = OwnSlot(object, id);
    if (s < 0) return;
    PropertySlot& slot = object->slots[s];
    NameIndexRemove(engine, object, static_cast<std::uint32_t>(s));
    slot.id = kDeletedSlot;
    slot.value = Value::Undefined();
}

} // namespace lumox
