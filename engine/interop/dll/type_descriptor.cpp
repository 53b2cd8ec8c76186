/*
 * Turns type names into descriptors and descriptors into byte counts for the argument block.
 * lookupTypeName scans a fixed table in order and copies the matching row into a TypeDescriptor,
 * which slotSize then measures. A structure's size cannot come from the table, so its descriptor
 * must be given one elsewhere before slotSize is asked.
 */
#include "engine/interop/dll/type_descriptor.h"

#include <array>

namespace lumox::interop {

namespace {

// A name ending in an asterisk does not imply pointer 1: "void*", "String*" and "pointer*" have
// pointer 0 and PARAM_POINTER, so they count as plain address values.
struct TypeName {
    std::string_view name;
    std::uint32_t pointer;
    std::uint32_t kind;
    std::uint32_t size;
};

constexpr std::uint32_t A = kAddressSize;

// In lookup order; "String" meets "string" first, which has the same meaning.
constexpr std::array<TypeName, 41> kTypeNames{{
    {"void", 0, PARAM_VOID, 0},         {"void*", 0, PARAM_POINTER, A},
    {"char", 0, PARAM_CHAR, 1},         {"char*", 1, PARAM_CHAR, A},
    {"string", 1, PARAM_CHAR, A},       {"byte", 0, PARAM_BYTE, 1},
    {"byte*", 1, PARAM_BYTE, A},        {"short", 0, PARAM_SHORT, 2},
    {"short*", 1, PARAM_SHORT, A},      {"widestring", 1, PARAM_SHORT, A},
    {"ushort", 0, PARAM_USHORT, 2},     {"ushort*", 1, PARAM_USHORT, A},
    {"long", 0, PARAM_LONG, 4},         {"long*", 1, PARAM_LONG, A},
    {"ulong", 0, PARAM_ULONG, 4},       {"ulong*", 1, PARAM_ULONG, A},
    {"longlong", 0, PARAM_INT64, 8},    {"float", 0, PARAM_FLOAT, 4},
    {"float*", 1, PARAM_FLOAT, A},      {"double", 0, PARAM_DOUBLE, 8},
    {"double*", 1, PARAM_DOUBLE, A},    {"unsigned char", 0, PARAM_BYTE, 1},
    {"unsigned char*", 1, PARAM_BYTE, A}, {"unsigned short", 0, PARAM_USHORT, 2},
    {"unsigned short*", 1, PARAM_USHORT, A}, {"int", 0, PARAM_LONG, 4},
    {"int*", 1, PARAM_LONG, A},         {"unsigned int", 0, PARAM_ULONG, 4},
    {"unsigned int*", 1, PARAM_ULONG, A}, {"unsigned long", 0, PARAM_ULONG, 4},
    {"unsigned long*", 1, PARAM_ULONG, A}, {"int64", 0, PARAM_INT64, 8},
    {"int64*", 1, PARAM_INT64, A},      {"unsigned int64", 0, PARAM_INT64, 8},
    {"unsigned int64*", 1, PARAM_INT64, A}, {"String", 1, PARAM_CHAR, A},
    {"String*", 0, PARAM_POINTER, A},   {"pointer", 0, PARAM_POINTER, A},
    {"pointer*", 0, PARAM_POINTER, A},  {"Boolean", 0, PARAM_LONG, 4},
    {"Boolean*", 1, PARAM_LONG, A},
}};

// Changes only A to Z, whatever the locale; other bytes must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are also what keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The whole name must match, with no trimming of spaces, so "int*" is found and "int *" is not.
std::optional<TypeDescriptor> lookupTypeName(std::string_view name) {
    for (const TypeName& entry : kTypeNames) {
        if (equalsIgnoringCase(entry.name, name)) return TypeDescriptor{entry.pointer, entry.kind, entry.size, {}};
    }
    return std::nullopt;
}

// Goes by the kind alone: for "short*" it gives 2, the width of the value pointed to, while the
// descriptor's size is that of an address.
std::uint32_t kindWidth(std::uint32_t kind) {
    switch (kind) {
    case PARAM_CHAR:
    case PARAM_BYTE: return 1;
    case PARAM_SHORT:
    case PARAM_USHORT: return 2;
    case PARAM_LONG:
    case PARAM_ULONG:
    case PARAM_FLOAT: return 4;
    case PARAM_INT64:
    case PARAM_DOUBLE: return 8;
    case PARAM_POINTER: return kAddressSize;
    default: return 0;
    }
}

// Adding 3 and clearing the low two bits rounds up to a multiple of 4: 1 gives 4, 6 gives 8, 8
// stays 8 and void's 0 stays 0.
std::uint32_t slotSize(const TypeDescriptor& type) {
    if (type.byPointer()) return kAddressSize < 4 ? 4 : kAddressSize;
    if (type.kind == PARAM_POINTER) return (kAddressSize + 3) & ~3u;
    return (type.size + 3) & ~3u;
}

} // namespace lumox::interop
