/*
 * Stores script array elements in two parts: a dense block that grows by appending, and a bucket
 * table of nodes for indexes beyond a gap. Reads and writes try the block first and then the
 * table. Nodes are never moved into the block, so elements directly after the dense part can stay
 * in the table. Each change has to keep node indexes at or above denseCount, because a lookup
 * below it never reaches the table.
 */
#include "engine/arrays/array_record.h"

#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"

#include <algorithm>

namespace lumox {

namespace {
std::uint32_t BucketOf(std::uint64_t index) { return static_cast<std::uint32_t>(index % kArrayBuckets); }

ArrayNode* FindNode(const ArrayRecord* array, std::uint64_t index) {
    if (array->buckets == nullptr) return nullptr;
    for (ArrayNode* node = array->buckets[BucketOf(index)]; node != nullptr; node = node->next) {
        if (node->index == index) return node;
    }
    return nullptr;
}
} // namespace

ArrayRecord* NewArray(Engine& engine) {
    auto* array = static_cast<ArrayRecord*>(HeapAlloc(engine, sizeof(ArrayRecord)));
    *array = ArrayRecord{0, nullptr, nullptr, nullptr, 0, 0};
    return array;
}

bool ArrayGet(const ArrayRecord* array, std::uint64_t index, Value& out) {
    if (index < array->denseCount) {
        out = array->dense[index];
        return true;
    }
    if (const ArrayNode* node = FindNode(array, index)) {
        out = *node->value;
        return true;
    }
    out = Value::Undefined();
    return false;
}

namespace {
// Appends at index denseCount (no node may hold that index).
void AppendDense(Engine& engine, ArrayRecord* array, const Value& value) {
    const Value copy = value;  // value may live in the block that grows
    if (array->denseCount == array->denseCapacity) {
        // Capacities run 8, 16, 32 and so on, so 100 appends grow the block five times, up to 128.
        // The limit is tested before the block is touched.
        const std::uint32_t capacity = array->denseCapacity == 0 ? 8 : array->denseCapacity * 2;
        if (capacity > kMaxBlockSize / sizeof(Value)) RaiseError(engine, "Out of memory");
        array->dense = static_cast<Value*>(HeapRealloc(engine, array->dense, sizeof(Value) * capacity));
        array->denseCapacity = capacity;
    }
    array->dense[array->denseCount++] = copy;
}
} // namespace

void ArrayPut(Engine& engine, ArrayRecord* array, std::uint64_t index, const Value& value) {
    if (index < array->denseCount) {
        array->dense[index] = value;
        return;
    }
    // The table is searched before the append test because a node may already sit at denseCount.
    // After stores at 5 and then 0 to 4, denseCount is 5 and a new store at 5 must replace the
    // node's value; an append would leave two elements for one index.
    ArrayNode* node = FindNode(array, index);
    if (node == nullptr && index == array->denseCount) {
        AppendDense(engine, array, value);
        if (index >= array->length) array->length = index + 1;
        return;
    }
    if (node == nullptr) {
        // Copy first: value may live in a block that these allocations must not disturb.
        const Value copy = value;
        if (array->buckets == nullptr) {
            auto* table = static_cast<ArrayNode**>(HeapAlloc(engine, sizeof(ArrayNode*) * kArrayBuckets));
            for (std::uint32_t b = 0; b < kArrayBuckets; ++b) table[b] = nullptr;
            // The table is attached only once all its heads are null, as the chain walks stop at
            // null.
            array->buckets = table;
        }
        node = static_cast<ArrayNode*>(HeapAlloc(engine, sizeof(ArrayNode)));
        node->index = index;
        node->value = nullptr;
        node->next = nullptr;
        node->value = static_cast<Value*>(HeapAlloc(engine, sizeof(Value)));
        *node->value = copy;
        // The node joins its chain only after its cell is allocated and filled; ArrayGet follows
        // value without a null test.
        ArrayNode*& head = array->buckets[BucketOf(index)];
        node->next = head;
        head = node;
    } else {
        *node->value = value;
    }
    if (index >= array->length) array->length = index + 1;
}

void ArrayClear(Engine& engine, ArrayRecord* array) {
    for (std::uint32_t b = 0; array->buckets != nullptr && b < kArrayBuckets; ++b) {
        for (ArrayNode* node = array->buckets[b]; node != nullptr;) {
            // next is read before the node that holds it is freed.
            ArrayNode* next = node->next;
            HeapFree(engine, node->value);
            HeapFree(engine, node);
            node = next;
        }
    }
    if (array->buckets != nullptr) HeapFree(engine, array->buckets);
    if (array->dense != nullptr) HeapFree(engine, array->dense);
    array->buckets = nullptr;
    array->dense = nullptr;
    // With count and capacity at zero, the next store at index 0 starts a new dense block.
    array->denseCount = 0;
    array->denseCapacity = 0;
}

void ArrayPresentIndexes(const ArrayRecord* array, std::vector<std::uint64_t>& out) {
    out.clear();
    for (std::uint64_t i = 0; i < array->denseCount; ++i) out.push_back(i);
    const std::size_t sparseStart = out.size();
    for (std::uint32_t b = 0; array->buckets != nullptr && b < kArrayBuckets; ++b) {
        for (const ArrayNode* node = array->buckets[b]; node != nullptr; node = node->next) out.push_back(node->index);
    }
    // Sorting the tail is enough: the dense indexes are already ascending and every node index is
    // at or above denseCount.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(sparseStart), out.end());
}

void ArrayRemoveShift(Engine& engine, ArrayRecord* array, std::uint64_t k) {
    if (k >= array->length) return;
    if (k < array->denseCount) {
        Value* cells = array->dense;
        // Removing 1 from 0, 10, 20, 30, 40 leaves 0, 20, 30, 40 and denseCount 4. Nodes were at 5
        // or above and move to 4 or above, so none falls below the new count.
        for (std::uint64_t i = k; i + 1 < array->denseCount; ++i) cells[i] = cells[i + 1];
        --array->denseCount;
    }
    // Unlink element k and every element above it, then relink the ones above under their new
    // index: a lower index may hash to another bucket.
    ArrayNode* moved = nullptr;
    for (std::uint32_t b = 0; array->buckets != nullptr && b < kArrayBuckets; ++b) {
        ArrayNode** link = &array->buckets[b];
        while (*link != nullptr) {
            ArrayNode* node = *link;
            if (node->index < k) {
                link = &node->next;
                continue;
            }
            *link = node->next;
            if (node->index == k) {
                HeapFree(engine, node->value);
                HeapFree(engine, node);
            } else {
                // Nodes to renumber wait in a separate list until the scan is over. Index 127 in
                // bucket 0 becomes 126 in bucket 126; relinked at once, it would be met again
                // later in the scan and lowered twice.
                node->next = moved;
                moved = node;
            }
        }
    }
    while (moved != nullptr) {
        ArrayNode* node = moved;
        moved = node->next;
        // The index is above k, so it is at least 1 and cannot wrap below zero.
        --node->index;
        ArrayNode*& head = array->buckets[BucketOf(node->index)];
        node->next = head;
        head = node;
    }
    // The length drops even when k was a hole.
    --array->length;
}

} // namespace lumox
