/*
 * Keeps a hash table from name text to slot number for an object, built on first demand and then
 * updated slot by slot. Each bucket is a linked list with the newest node first, and a parallel
 * array counts its nodes so that enumeration can skip whole buckets. Nodes own a copy of the name
 * and refer to the slot by number, so they stay valid when the slot array moves.
 */
#include "engine/objects/name_index.h"

#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/name_hash.h"

#include <cstring>

namespace lumox {

namespace {
// The mask equals a modulus only while the bucket count is a power of two.
std::uint32_t BucketOf(std::string_view name) { return NameHash(name) & (kNameIndexBuckets - 1); }
} // namespace

void EnsureNameIndex(Engine& engine, ScriptObject* object) {
    if (object->nameIndex != nullptr) return;
    auto* buckets = static_cast<NameIndexNode**>(HeapAlloc(engine, sizeof(NameIndexNode*) * kNameIndexBuckets));
    auto* counts = static_cast<std::uint32_t*>(HeapAlloc(engine, sizeof(std::uint32_t) * kNameIndexBuckets));
    for (std::uint32_t b = 0; b < kNameIndexBuckets; ++b) {
        buckets[b] = nullptr;
        counts[b] = 0;
    }
    // Both arrays are cleared and attached before the loop, because NameIndexAdd does nothing on
    // an object without an index.
    object->nameIndex = buckets;
    object->bucketCounts = counts;
    for (std::uint32_t s = 0; s < object->slotCount; ++s) NameIndexAdd(engine, object, s);
}

void NameIndexAdd(Engine& engine, ScriptObject* object, std::uint32_t slot) {
    // A negative id means the slot has no name to index.
    if (object->nameIndex == nullptr || object->slots[slot].id < 0) return;
    const std::string_view name = SymbolName(engine, object->slots[slot].id);
    auto* node = static_cast<NameIndexNode*>(HeapAlloc(engine, sizeof(NameIndexNode)));
    node->next = nullptr;
    // Null marks a node whose name is not yet copied; NameIndexFind skips such nodes.
    node->name = nullptr;
    node->length = static_cast<std::uint32_t>(name.size());
    node->slot = slot;
    // Link the node before the name allocation so that it is never unreachable and half made.
    const std::uint32_t b = BucketOf(name);
    node->next = object->nameIndex[b];
    object->nameIndex[b] = node;
    ++object->bucketCounts[b];
    auto* copy = static_cast<char*>(HeapAlloc(engine, name.size() + 1));
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    node->name = copy;
}

void NameIndexRemove(Engine& engine, ScriptObject* object, std::uint32_t slot) {
    if (object->nameIndex == nullptr || object->slots[slot].id < 0) return;
    const std::uint32_t b = BucketOf(SymbolName(engine, object->slots[slot].id));
    // Walking the links rather than the nodes lets the head of a bucket be unlinked like any other
    // node. Matching is by slot number, so no text is compared.
    for (NameIndexNode** link = &object->nameIndex[b]; *link != nullptr; link = &(*link)->next) {
        NameIndexNode* node = *link;
        if (node->slot != slot) continue;
        *link = node->next;
        --object->bucketCounts[b];
        HeapFree(engine, node->name);
        HeapFree(engine, node);
        return;
    }
}

std::int64_t NameIndexFind(const ScriptObject* object, std::string_view name) {
    for (const NameIndexNode* node = object->nameIndex[BucketOf(name)]; node != nullptr; node = node->next) {
        if (node->name != nullptr && node->length == name.size() &&
            std::memcmp(node->name, name.data(), name.size()) == 0) {
            return node->slot;
        }
    }
    return -1;
}

// Subtracts whole buckets from i until it falls inside one. With counts 2, 0, 3 and i = 3, the
// first bucket leaves 1, the second leaves it at 1, and the result is the second node of the third
// bucket.
const NameIndexNode* NameIndexAt(const ScriptObject* object, std::uint32_t i) {
    for (std::uint32_t b = 0; b < kNameIndexBuckets; ++b) {
        if (i >= object->bucketCounts[b]) {
            i -= object->bucketCounts[b];
            continue;
        }
        const NameIndexNode* node = object->nameIndex[b];
        while (i-- > 0) node = node->next;
        return node;
    }
    return nullptr;
}

} // namespace lumox
