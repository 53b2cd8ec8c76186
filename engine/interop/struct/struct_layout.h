// The layout of a C structure computed from its type text: member offsets, sizes and alignment
// under a packing value, the way a C compiler lays the structure out under that packing.
//
// Offsets are relative to the structure itself; a nested structure member holds its own layout,
// so a view of it is the same layout at the member's offset. Pointer members hold script values
// rather than addresses while the structure is in script hands: every pointer element has a cell
// index ("slot"), counted through nested structures, so one cell array per outermost structure
// holds them all and a nested view addresses its cells from a base slot.
#pragma once

#include "engine/interop/struct/member_kind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::interop {

struct StructLayout;

struct MemberLayout {
    std::u16string name;
    std::int32_t symbol = -1;      // the interned name, when LayoutOptions::intern is given
    std::uint32_t kind = 0;
    std::uint32_t elementSize = 0; // one element
    std::uint32_t totalSize = 0;   // every element
    std::uint32_t offset = 0;      // from the start of the enclosing structure
    std::uint32_t alignment = 0;
    std::int32_t count = -1;       // the count attribute; -1 when absent
    std::u16string structName;     // the structure a named member type refers to
    std::shared_ptr<const StructLayout> nested; // for structure members (not pointers)
    std::uint32_t firstSlot = 0;        // the first pointer cell of this member
    std::uint32_t slotsPerElement = 0;  // 1 for pointers, the nested structure's cells, else 0

    bool isPointer() const { return isPointerKind(kind); }
    bool isStruct() const { return nested != nullptr; }
    // A member with a count attribute of at least 1 reads as an array view.
    bool isArray() const { return count >= 1; }
    std::uint32_t elements() const { return count > 1 ? std::uint32_t(count) : 1; }
    std::uint32_t elementOffset(std::uint32_t index) const { return offset + index * elementSize; }
    std::uint32_t elementSlot(std::uint32_t index) const { return firstSlot + index * slotsPerElement; }
};

struct StructLayout {
    std::u16string name;
    std::vector<MemberLayout> members;
    std::uint32_t size = 0;
    std::uint32_t alignment = 0; // 0 for a structure without members
    std::uint32_t slotCount = 0; // pointer cells, nested structures included

    const MemberLayout* member(std::u16string_view memberName) const;
    const MemberLayout* memberBySymbol(std::int32_t symbol) const;
};

// The type text held by the global variable of a structure name, or nullopt when that global
// holds no string.
using StructTypeLookup = std::function<std::optional<std::u16string>(std::u16string_view name)>;

struct LayoutOptions {
    std::int64_t packing = 8;                    // the value of Struct.align (positive)
    std::uint32_t pointerSize = sizeof(void*);   // 4 in the win32 player
    StructTypeLookup lookup;                     // for named structure members; none: unknown
    std::function<std::int32_t(std::u16string_view)> intern; // member names to symbols, if given
};

// The largest structure accepted; larger layouts are refused rather than allocated.
constexpr std::uint64_t kMaxStructSize = 64u << 20;

struct LayoutResult {
    std::shared_ptr<const StructLayout> layout; // null when the type text is invalid
    std::string error;                          // why, for diagnostics
};

// Parses a type text `<Name type="struct">...</Name>` and computes its layout.
LayoutResult computeLayout(std::u16string_view typeText, const LayoutOptions& options);

} // namespace lumox::interop
