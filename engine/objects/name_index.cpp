#include "engine/objects/name_index.h"

#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/name_hash.h"

#include <cstring>

namespace lumox {

namespace {

constexpr std::uint32_t kFirstByIdCapacity = 16;

std::uint32_t BucketOf(std::string_view name) { return NameHash(name) & (kNameIndexBuckets - 1); }

// The home entry of a symbol id in a table of `capacity` entries.
std::uint32_t HomeOf(SymbolId id, std::uint32_t capacity) {
    std::uint32_t h = static_cast<std::uint32_t>(id) * 0x9E3779B1u;
    h ^= h >> 15;
    return h & (capacity - 1);
}

// The entry that holds the node of id, or the empty entry where it would go.
std::uint32_t ProbeFor(const NameIndexState* state, SymbolId id) {
    const std::uint32_t mask = state->byIdCapacity - 1;
    std::uint32_t e = HomeOf(id, state->byIdCapacity);
    while (state->byId[e].node != nullptr && state->byId[e].id != id) e = (e + 1) & mask;
    return e;
}

// Doubles the table by id when one more node would fill it past half.
void ReserveById(Engine& engine, ScriptObject* object) {
    NameIndexState* state = object->indexState;
    if (state->byId != nullptr && (state->nodeCount + 1) * 2 <= state->byIdCapacity) return;
    const std::uint32_t capacity = state->byId == nullptr ? kFirstByIdCapacity : state->byIdCapacity * 2;
    if (std::size_t{capacity} * sizeof(NameIndexEntry) > kMaxBlockSize) RaiseError(engine, "Out of memory");
    auto* table = static_cast<NameIndexEntry*>(HeapAlloc(engine, sizeof(NameIndexEntry) * capacity));
    for (std::uint32_t e = 0; e < capacity; ++e) table[e] = NameIndexEntry{nullptr, 0, 0};
    NameIndexEntry* old = state->byId;
    const std::uint32_t oldCapacity = state->byIdCapacity;
    state->byId = table;
    state->byIdCapacity = capacity;
    for (std::uint32_t e = 0; e < oldCapacity; ++e) {
        if (old[e].node != nullptr) table[ProbeFor(state, old[e].id)] = old[e];
    }
    if (old != nullptr) HeapFree(engine, old);
}

// Takes entry e out of the table by id, moving later entries of its probe run back.
void EraseEntry(NameIndexState* state, std::uint32_t e) {
    const std::uint32_t mask = state->byIdCapacity - 1;
    std::uint32_t hole = e;
    for (std::uint32_t j = (hole + 1) & mask; state->byId[j].node != nullptr; j = (j + 1) & mask) {
        const std::uint32_t home = HomeOf(state->byId[j].id, state->byIdCapacity);
        // The entry at j may fill the hole when its home does not lie cyclically in (hole, j].
        const bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (homeBetween) continue;
        state->byId[hole] = state->byId[j];
        hole = j;
    }
    state->byId[hole] = NameIndexEntry{nullptr, 0, 0};
}

} // namespace

void EnsureNameIndex(Engine& engine, ScriptObject* object) {
    if (object->nameIndex != nullptr) return;
    auto* buckets = static_cast<NameIndexNode**>(HeapAlloc(engine, sizeof(NameIndexNode*) * kNameIndexBuckets));
    auto* state = static_cast<NameIndexState*>(HeapAlloc(engine, sizeof(NameIndexState)));
    for (std::uint32_t b = 0; b < kNameIndexBuckets; ++b) {
        buckets[b] = nullptr;
        state->bucketCounts[b] = 0;
    }
    state->byId = nullptr;
    state->byIdCapacity = 0;
    state->nodeCount = 0;
    state->freeBound = object->slotCount;
    state->cursorNode = nullptr;
    state->cursorPosition = 0;
    state->cursorBucket = 0;
    object->nameIndex = buckets;
    object->indexState = state;
    for (std::uint32_t s = 0; s < object->slotCount; ++s) NameIndexAdd(engine, object, s);
}

void NameIndexAdd(Engine& engine, ScriptObject* object, std::uint32_t slot) {
    if (object->nameIndex == nullptr || object->slots[slot].id < 0) return;
    NameIndexState* state = object->indexState;
    ReserveById(engine, object);
    const std::string_view name = SymbolName(engine, object->slots[slot].id);
    auto* node = static_cast<NameIndexNode*>(HeapAlloc(engine, sizeof(NameIndexNode)));
    node->name = nullptr;
    node->length = static_cast<std::uint32_t>(name.size());
    node->slot = slot;
    // Link the node before the name allocation so that it is never unreachable and half made.
    const std::uint32_t b = BucketOf(name);
    node->next = object->nameIndex[b];
    node->link = &object->nameIndex[b];
    if (node->next != nullptr) node->next->link = &node->next;
    object->nameIndex[b] = node;
    ++state->bucketCounts[b];
    const SymbolId id = object->slots[slot].id;
    state->byId[ProbeFor(state, id)] = NameIndexEntry{node, id, slot};
    ++state->nodeCount;
    // A node put at the head of a bucket not after the cursor's moves the cursor one place on.
    if (state->cursorNode != nullptr && b <= state->cursorBucket) ++state->cursorPosition;
    auto* copy = static_cast<char*>(HeapAlloc(engine, name.size() + 1));
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    node->name = copy;
}

void NameIndexRemove(Engine& engine, ScriptObject* object, std::uint32_t slot) {
    if (object->nameIndex == nullptr || object->slots[slot].id < 0) return;
    NameIndexState* state = object->indexState;
    const std::uint32_t e = ProbeFor(state, object->slots[slot].id);
    NameIndexNode* node = state->byId[e].node;
    if (node == nullptr) return;
    EraseEntry(state, e);
    --state->nodeCount;
    const std::uint32_t b = node->name != nullptr ? BucketOf({node->name, node->length})
                                                  : BucketOf(SymbolName(engine, object->slots[slot].id));
    *node->link = node->next;
    if (node->next != nullptr) node->next->link = node->link;
    --state->bucketCounts[b];
    if (state->cursorNode != nullptr) {
        if (node == state->cursorNode || b == state->cursorBucket) state->cursorNode = nullptr;
        else if (b < state->cursorBucket) --state->cursorPosition;
    }
    if (slot + 1 > state->freeBound) state->freeBound = slot + 1;
    HeapFree(engine, node->name);
    HeapFree(engine, node);
}

std::int64_t NameIndexFindId(const ScriptObject* object, SymbolId id) {
    if (object->indexState->byId == nullptr) return -1;
    const NameIndexEntry& entry = object->indexState->byId[ProbeFor(object->indexState, id)];
    return entry.node != nullptr ? static_cast<std::int64_t>(entry.slot) : -1;
}

std::int64_t NameIndexFind(const Engine& engine, const ScriptObject* object, std::string_view name) {
    const SymbolId id = FindSymbol(engine, name);
    return id < 0 ? -1 : NameIndexFindId(object, id);
}

std::int64_t NameIndexLastDeleted(ScriptObject* object) {
    NameIndexState* state = object->indexState;
    if (state->freeBound > object->slotCount) state->freeBound = object->slotCount;
    while (state->freeBound > 0) {
        const std::uint32_t s = state->freeBound - 1;
        if (object->slots[s].id == kDeletedSlot) return s;
        state->freeBound = s;
    }
    return -1;
}

const NameIndexNode* NameIndexAt(const ScriptObject* object, std::uint32_t i) {
    NameIndexState* state = object->indexState;
    const NameIndexNode* node = nullptr;
    std::uint32_t bucket = 0;
    if (state->cursorNode != nullptr && i == state->cursorPosition) return state->cursorNode;
    if (state->cursorNode != nullptr && i == state->cursorPosition + 1) {
        // The common step of a for-in loop: the node after the last one returned.
        node = state->cursorNode->next;
        bucket = state->cursorBucket;
        while (node == nullptr && ++bucket < kNameIndexBuckets) node = object->nameIndex[bucket];
    } else {
        std::uint32_t skip = i;
        for (bucket = 0; bucket < kNameIndexBuckets; ++bucket) {
            if (skip < state->bucketCounts[bucket]) break;
            skip -= state->bucketCounts[bucket];
        }
        if (bucket < kNameIndexBuckets) {
            node = object->nameIndex[bucket];
            while (skip-- > 0) node = node->next;
        }
    }
    if (node != nullptr) {
        state->cursorNode = node;
        state->cursorPosition = i;
        state->cursorBucket = bucket;
    }
    return node;
}

} // namespace lumox
