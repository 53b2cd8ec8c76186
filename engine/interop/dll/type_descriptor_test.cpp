/*
 * Checks the type-name table and the slot sizes derived from it. The first test compares whole
 * descriptors for names in mixed case and then tries names that must find nothing; the second
 * feeds looked-up and hand-made descriptors to slotSize. Address sizes are written as
 * kAddressSize, so the expectations hold in 32-bit and 64-bit builds.
 */
#include "engine/interop/dll/type_descriptor.h"

#include <gtest/gtest.h>

namespace lumox::interop {
namespace {

constexpr std::uint32_t A = kAddressSize;

TEST(DllTypeNames, TableEntriesCaseInsensitiveFirstMatch) {
    struct Case {
        const char* name;
        std::uint32_t pointer, kind, size;
    } cases[] = {
        {"void", 0, PARAM_VOID, 0},          {"VOID*", 0, PARAM_POINTER, A},
        {"char*", 1, PARAM_CHAR, A},         {"String", 1, PARAM_CHAR, A},
        {"string", 1, PARAM_CHAR, A},        {"String*", 0, PARAM_POINTER, A},
        {"widestring", 1, PARAM_SHORT, A},   {"unsigned char", 0, PARAM_BYTE, 1},
        {"Unsigned Short*", 1, PARAM_USHORT, A}, {"int64", 0, PARAM_INT64, 8},
        {"unsigned int64*", 1, PARAM_INT64, A},  {"longlong", 0, PARAM_INT64, 8},
        {"Boolean", 0, PARAM_LONG, 4},       {"double*", 1, PARAM_DOUBLE, A},
        {"pointer*", 0, PARAM_POINTER, A},   {"ulong", 0, PARAM_ULONG, 4},
    };
    for (const Case& c : cases) {
        const auto type = lookupTypeName(c.name);
        // Stops the test on a missing name, since the lines below dereference the optional.
        ASSERT_TRUE(type) << c.name;
        EXPECT_EQ(type->pointer, c.pointer) << c.name;
        EXPECT_EQ(type->kind, c.kind) << c.name;
        EXPECT_EQ(type->size, c.size) << c.name;
    }
    // Near misses: an inner space, a trailing space, an empty name and the bare first word of
    // longer entries.
    for (const char* name : {"Point", "int **", "char* ", "", "unsigned"}) EXPECT_FALSE(lookupTypeName(name)) << name;
}

TEST(DllTypeNames, SlotSizesRoundToFourAndPointersTakeAnAddress) {
    EXPECT_EQ(slotSize(*lookupTypeName("char")), 4u);
    EXPECT_EQ(slotSize(*lookupTypeName("short")), 4u);
    EXPECT_EQ(slotSize(*lookupTypeName("double")), 8u);
    EXPECT_EQ(slotSize(*lookupTypeName("int64")), 8u);
    EXPECT_EQ(slotSize(*lookupTypeName("int64*")), A);
    EXPECT_EQ(slotSize(*lookupTypeName("pointer")), A);
    // Structures are built by hand because the table has none; 6 bytes round up to 8.
    EXPECT_EQ(slotSize(TypeDescriptor{0, PARAM_STRUCT, 6, {}}), 8u);
    // With pointer 1 the structure's 12 bytes do not count.
    EXPECT_EQ(slotSize(TypeDescriptor{1, PARAM_STRUCT, 12, {}}), A);
}

} // namespace
} // namespace lumox::interop
