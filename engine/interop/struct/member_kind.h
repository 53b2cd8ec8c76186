// Member kind codes of C structures and the classification of a member's type text. The codes are
// bit values that DLL calls share, so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::interop {

enum MemberKind : std::uint32_t {
    KIND_BOOLEAN = 1,
    KIND_CHAR = 2,
    KIND_UNSIGNED_CHAR = 4,
    KIND_SHORT = 8,
    KIND_UNSIGNED_SHORT = 16,
    KIND_INT = 32,
    KIND_UNSIGNED_INT = 64,
    KIND_INT64 = 128,
    KIND_UNSIGNED_INT64 = 256,
    KIND_FLOAT = 512,
    KIND_DOUBLE = 1024,
    KIND_STRUCT = 2048,
    KIND_POINTER = 0x10000000,             // the pointer bit; alone: a plain pointer
    KIND_STRING = KIND_POINTER | KIND_CHAR, // "String": a pointer to char
};

inline bool isPointerKind(std::uint32_t kind) { return (kind & KIND_POINTER) != 0; }
// The kind a pointer member points at (the kind itself for other members).
inline std::uint32_t pointeeKind(std::uint32_t kind) { return kind & ~std::uint32_t(KIND_POINTER); }
// Bytes of one value of a scalar kind (integers, Boolean, float, double); 0 for other kinds.
std::uint32_t scalarWidth(std::uint32_t kind);

// What a member's type text says, before any structure it names is looked up.
struct MemberType {
    std::uint32_t kind = 0;
    std::uint32_t size = 0;      // element size; 0 for structures (their layout decides)
    bool inlineStruct = false;   // type "struct": the member element's children are its members
    std::u16string structName;   // a structure named by the type ("Point", "Point*")
};

// The type of a member from its type text, for pointers of `pointerSize` bytes; nullopt when the
// text is not a valid member type ("unsigned" before a word that does not allow it, no word).
std::optional<MemberType> classifyMemberType(std::u16string_view typeText, std::uint32_t pointerSize);

} // namespace lumox::interop
