// Type descriptors of DLL parameters and results, the type-name table that texts are looked up
// in, and the slot each parameter takes in the argument block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::interop {

enum ParamKind : std::uint32_t {
    PARAM_VOID = 0,
    PARAM_CHAR = 1,
    PARAM_BYTE = 2,
    PARAM_SHORT = 3,
    PARAM_USHORT = 4,
    PARAM_LONG = 5,   // also int and Boolean
    PARAM_ULONG = 6,  // also unsigned int
    PARAM_INT64 = 7,  // signed or unsigned
    PARAM_FLOAT = 8,
    PARAM_DOUBLE = 9,
    PARAM_POINTER = 10, // a raw address passed as a value
    PARAM_STRUCT = 11,
};

// Bytes of an address: 4 in the win32 player, 8 in the native tree.
constexpr std::uint32_t kAddressSize = sizeof(void*);

struct TypeDescriptor {
    std::uint32_t pointer = 0; // a pointer only when exactly 1
    std::uint32_t kind = PARAM_VOID;
    std::uint32_t size = 0;
    std::u16string structName; // structures, when a name is known

    bool byPointer() const { return pointer == 1; }
};

// ASCII letters compared without case (type names and calling conventions).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The entry of the type-name table for `name` (case-insensitive, first match); none for names
// outside the table, which name structures.
std::optional<TypeDescriptor> lookupTypeName(std::string_view name);

// Bytes of one value of a scalar kind (1 to 9; 10 is an address); 0 for void and structures.
std::uint32_t kindWidth(std::uint32_t kind);

// Bytes a parameter takes in the argument block: an address for pointers, otherwise its size
// rounded up to 4.
std::uint32_t slotSize(const TypeDescriptor& type);

} // namespace lumox::interop
