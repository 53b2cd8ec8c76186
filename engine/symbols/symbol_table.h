// Interned names. Ids are dense from 0 in order of first interning, and each id is also the index
// of that name's global variable cell: a name owns exactly one global slot. The bucket table starts
// at 256 heads and doubles whenever the names outnumber twice the heads, so interning and lookup
// cost the same however many names a program makes.
#pragma once

#include "engine/value/value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumox {

struct Engine;

constexpr std::uint32_t kSymbolBuckets = 256;  // the first size of the bucket table
constexpr std::uint32_t kGlobalSlotStep = 1024;

struct SymbolNode {
    SymbolNode* next;
    char* name;            // ANSI bytes, NUL-terminated copy
    std::uint32_t length;
    SymbolId id;
};

struct SymbolTable {
    SymbolNode** buckets = nullptr;  // bucketCount heads, made on first interning
    std::uint32_t bucketCount = 0;   // a power of two
    std::uint32_t count = 0;
    SymbolNode** byId = nullptr;     // node of every id, so that a name is found at once
    std::uint32_t byIdCapacity = 0;
};

struct GlobalSlots {
    Value* cells = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
};

// The symbol of a name (ANSI bytes, case-sensitive), made with an undefined global slot on first
// use. The new slot's payload points back at the symbol node, so SymbolName finds it directly.
SymbolId Intern(Engine& engine, std::string_view name);
// The symbol of a name that has been interned, or -1; never interns.
SymbolId FindSymbol(const Engine& engine, std::string_view name);
// The name of an id; "???" for an id that names nothing.
std::string_view SymbolName(const Engine& engine, SymbolId id);
// Frees every node and the global slot table.
void FreeSymbols(Engine& engine);

} // namespace lumox
