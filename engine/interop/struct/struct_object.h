// What a Struct or StructArray object holds. One StructBuffer per outermost structure holds the
// bytes and the script values of every pointer element; views of nested structures and of array
// members share it, each with its place in the bytes and in the cells.
#pragma once

#include "engine/interop/struct/struct_layout.h"
#include "engine/value/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::interop {

struct StructBuffer {
    std::vector<std::uint8_t> bytes;
    std::vector<Value> cells;
};

// A structure at byteBase of the buffer whose pointer cells start at slotBase.
struct StructView {
    std::shared_ptr<StructBuffer> buffer;
    std::shared_ptr<const StructLayout> layout;
    std::size_t byteBase = 0;
    std::size_t slotBase = 0;
};

// An array member of the structure `owner` (which keeps the member record alive).
struct ArrayView {
    StructView owner;
    const MemberLayout* member = nullptr;
};

// Element `index` of a member of the structure `view`, read or written by the member rules.
// The index is checked against the member's elements.
Value ReadMemberElement(Engine& engine, const StructView& view, const MemberLayout& member, std::uint32_t index);
void WriteMemberElement(Engine& engine, const StructView& view, const MemberLayout& member, std::uint32_t index,
                        const Value& value);

// Wrapping views as script values (through the classes bound to the globals).
Value WrapStructView(Engine& engine, StructView view);
Value WrapArrayView(Engine& engine, ArrayView view);

} // namespace lumox::interop
