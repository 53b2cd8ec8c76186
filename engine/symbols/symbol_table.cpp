/*
 * Maps names to small ids through a hash table with chained buckets, and gives each name a global
 * variable cell. Intern returns the id of a known name or adds a node and claims the next cell;
 * the symbol count and the global count must advance together, because the id doubles as the cell
 * index. SymbolName goes back from id to name, and FreeSymbols resets both sides at once.
 */
#include "engine/symbols/symbol_table.h"

#include "engine/core/engine.h"
#include "engine/heap/system_memory.h"
#include "engine/name_hash.h"

#include <cstring>

namespace lumox {

namespace {

SymbolNode* FindNode(const SymbolTable& table, std::string_view name) {
    // The mask replaces a modulo and needs a power-of-two bucket count: with 256, hash 0x1234
    // falls in bucket 0x34.
    const std::uint32_t bucket = NameHash(name) & (kSymbolBuckets - 1);
    for (SymbolNode* node = table.buckets[bucket]; node != nullptr; node = node->next) {
        if (node->length == name.size() && std::memcmp(node->name, name.data(), name.size()) == 0) return node;
    }
    return nullptr;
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
    // Done before the node is linked, so an allocation that throws leaves the counts and buckets
    // unchanged.
    ReserveGlobalSlot(engine);
    auto* node = static_cast<SymbolNode*>(SystemAlloc(&engine, sizeof(SymbolNode)));
    try {
        node->name = static_cast<char*>(SystemAlloc(&engine, name.size() + 1));
    } catch (...) {
        SystemFree(node);
        throw;
    }
    std::memcpy(node->name, name.data(), name.size());
    node->name[name.size()] = '\0';
    node->length = static_cast<std::uint32_t>(name.size());
    node->id = static_cast<SymbolId>(engine.symbols.count++);
    const std::uint32_t bucket = NameHash(name) & (kSymbolBuckets - 1);
    node->next = engine.symbols.buckets[bucket];
    engine.symbols.buckets[bucket] = node;

    Value& slot = engine.globals.cells[engine.globals.count++];
    slot = Value::Undefined();
    // Must follow the whole-cell write above, which clears the payload.
    slot.as.pointer = node;
    return node->id;
}

std::string_view SymbolName(const Engine& engine, SymbolId id) {
    if (id < 0 || static_cast<std::uint32_t>(id) >= engine.symbols.count) return "???";
    const Value& slot = engine.globals.cells[id];
    // The payload is a node pointer only while the cell is undefined. Once the global has been
    // assigned, or reset to a plain undefined with payload 0, the name comes from the bucket scan
    // below.
    if (slot.tag == TAG_UNDEFINED && slot.as.pointer != nullptr) {
        const auto* node = static_cast<const SymbolNode*>(slot.as.pointer);
        if (node->id == id) return {node->name, node->length};
    }
    for (const SymbolNode* head : engine.symbols.buckets) {
        for (const SymbolNode* node = head; node != nullptr; node = node->next) {
            if (node->id == id) return {node->name, node->length};
        }
    }
    return "???";
}

void FreeSymbols(Engine& engine) {
    for (SymbolNode*& head : engine.symbols.buckets) {
        while (head != nullptr) {
            SymbolNode* next = head->next;
            SystemFree(head->name);
            SystemFree(head);
            head = next;
        }
    }
    engine.symbols.count = 0;
    SystemFree(engine.globals.cells);
    engine.globals = GlobalSlots{};
}

} // namespace lumox
