#include "engine/symbols/symbol_table.h"

#include "engine/core/engine.h"
#include "engine/heap/system_memory.h"
#include "engine/name_hash.h"

#include <cstring>

namespace lumox {

namespace {

// The bucket of a name hash in a table of `count` heads; the multiply spreads the hash's high
// bits into the bits the mask keeps.
std::uint32_t BucketOf(std::uint32_t hash, std::uint32_t count) {
    return ((hash * 0x9E3779B1u) >> 7) & (count - 1);
}

SymbolNode* FindNode(const SymbolTable& table, std::string_view name) {
    if (table.bucketCount == 0) return nullptr;
    const std::uint32_t bucket = BucketOf(NameHash(name), table.bucketCount);
    for (SymbolNode* node = table.buckets[bucket]; node != nullptr; node = node->next) {
        if (node->length == name.size() && std::memcmp(node->name, name.data(), name.size()) == 0) return node;
    }
    return nullptr;
}

// Makes the bucket table ready for one more name: created at the first name, doubled when the
// names would outnumber twice the heads.
void ReserveBucket(Engine& engine) {
    SymbolTable& table = engine.symbols;
    if (table.bucketCount != 0 && table.count < table.bucketCount * 2) return;
    const std::uint32_t count = table.bucketCount == 0 ? kSymbolBuckets : table.bucketCount * 2;
    auto* buckets = static_cast<SymbolNode**>(SystemAlloc(&engine, sizeof(SymbolNode*) * count));
    for (std::uint32_t b = 0; b < count; ++b) buckets[b] = nullptr;
    for (std::uint32_t b = 0; b < table.bucketCount; ++b) {
        while (SymbolNode* node = table.buckets[b]) {
            table.buckets[b] = node->next;
            const std::uint32_t to = BucketOf(NameHash(node->name, node->length), count);
            node->next = buckets[to];
            buckets[to] = node;
        }
    }
    SystemFree(table.buckets);
    table.buckets = buckets;
    table.bucketCount = count;
}

// Makes room for one more global slot, growing the table by a whole step.
void ReserveGlobalSlot(Engine& engine) {
    GlobalSlots& globals = engine.globals;
    if (globals.count < globals.capacity) return;
    const std::uint32_t capacity = globals.capacity + kGlobalSlotStep;
    auto* cells = static_cast<Value*>(SystemRealloc(&engine, globals.cells, sizeof(Value) * capacity));
    // Only the added cells need a value; growing from 1024 fills 1024 to 2047.
    for (std::uint32_t i = globals.capacity; i < capacity; ++i) cells[i] = Value::Undefined();
    globals.cells = cells;
    globals.capacity = capacity;
}

} // namespace

SymbolId Intern(Engine& engine, std::string_view name) {
    if (SymbolNode* existing = FindNode(engine.symbols, name)) return existing->id;
    ReserveBucket(engine);
    ReserveGlobalSlot(engine);
    SymbolTable& table = engine.symbols;
    if (table.count == table.byIdCapacity) {
        const std::uint32_t capacity = table.byIdCapacity == 0 ? kSymbolBuckets : table.byIdCapacity * 2;
        table.byId = static_cast<SymbolNode**>(SystemRealloc(&engine, table.byId, sizeof(SymbolNode*) * capacity));
        table.byIdCapacity = capacity;
    }
    // The name's bytes follow the node in the same block: one allocation, and a look-up that
    // compares names reads the node and its name together.
    auto* node = static_cast<SymbolNode*>(SystemAlloc(&engine, sizeof(SymbolNode) + name.size() + 1));
    node->name = reinterpret_cast<char*>(node + 1);
    std::memcpy(node->name, name.data(), name.size());
    node->name[name.size()] = '\0';
    node->length = static_cast<std::uint32_t>(name.size());
    node->id = static_cast<SymbolId>(engine.symbols.count++);
    const std::uint32_t bucket = BucketOf(NameHash(name), engine.symbols.bucketCount);
    node->next = engine.symbols.buckets[bucket];
    engine.symbols.buckets[bucket] = node;
    table.byId[node->id] = node;

    Value& slot = engine.globals.cells[engine.globals.count++];
    slot = Value::Undefined();
    slot.as.pointer = node;
    return node->id;
}

SymbolId FindSymbol(const Engine& engine, std::string_view name) {
    const SymbolNode* node = FindNode(engine.symbols, name);
    return node != nullptr ? node->id : -1;
}

std::string_view SymbolName(const Engine& engine, SymbolId id) {
    if (id < 0 || static_cast<std::uint32_t>(id) >= engine.symbols.count) return "???";
    const SymbolNode* node = engine.symbols.byId[id];
    return {node->name, node->length};
}

void FreeSymbols(Engine& engine) {
    for (std::uint32_t b = 0; b < engine.symbols.bucketCount; ++b) {
        SymbolNode*& head = engine.symbols.buckets[b];
        while (head != nullptr) {
            SymbolNode* next = head->next;
            SystemFree(head);
            head = next;
        }
    }
    SystemFree(engine.symbols.buckets);
    SystemFree(engine.symbols.byId);
    engine.symbols = SymbolTable{};
    SystemFree(engine.globals.cells);
    engine.globals = GlobalSlots{};
}

} // namespace lumox
