/*
 * Checks classifyMemberType against a table of type texts, then against texts it refuses. A text
 * goes through prefix matching on the type words, falls back to a structure name, and gains the
 * pointer bit when it holds a star. The cases pass a 4-byte pointer size, and a few repeat with 8
 * to show that the size comes from the caller.
 */
#include "engine/interop/struct/member_kind.h"

#include <gtest/gtest.h>

namespace lumox::interop {
namespace {

// Copies unit by unit, which is enough for the ASCII type texts printed in failure messages.
std::string narrow(std::u16string_view t) { return std::string(t.begin(), t.end()); }

TEST(MemberKind, ClassifiesTypeWords) {
    struct Case { std::u16string text; std::uint32_t kind; std::uint32_t size; std::u16string structName; };
    const Case cases[] = {
        {u"char", KIND_CHAR, 1, u""},
        {u"unsigned char", KIND_UNSIGNED_CHAR, 1, u""},
        {u"character", KIND_CHAR, 1, u""}, // any word that begins with a type word
        {u"short", KIND_SHORT, 2, u""},
        {u"unsigned short", KIND_UNSIGNED_SHORT, 2, u""},
        {u"int", KIND_INT, 4, u""},
        {u"long", KIND_INT, 4, u""},
        {u"unsigned long", KIND_UNSIGNED_INT, 4, u""},
        {u"int64", KIND_INT64, 8, u""},
        {u"unsigned int64", KIND_UNSIGNED_INT64, 8, u""},
        {u"float", KIND_FLOAT, 4, u""},
        {u"double", KIND_DOUBLE, 8, u""},
        {u"Boolean", KIND_BOOLEAN, 4, u""},
        {u"pointer", KIND_POINTER, 4, u""},
        {u"String", KIND_STRING, 4, u""},
        {u"char*", KIND_POINTER | KIND_CHAR, 4, u""},
        {u"unsigned char*", KIND_POINTER | KIND_UNSIGNED_CHAR, 4, u""},
        {u"double*", KIND_POINTER | KIND_DOUBLE, 4, u""},
        {u"int64*", KIND_POINTER | KIND_INT64, 4, u""},
        {u"Boolean*", KIND_POINTER | KIND_BOOLEAN, 4, u""},
        {u"pointer*", KIND_POINTER, 4, u""},
        {u"String*", KIND_POINTER, 4, u""},
        {u"Point", KIND_STRUCT, 0, u"Point"},
        {u"Point*", KIND_POINTER | KIND_STRUCT, 4, u"Point"},
        {u"struct*", KIND_POINTER, 4, u""},
        {u"Int", KIND_STRUCT, 0, u"Int"}, // case-sensitive: a structure name
    };
    for (const Case& c : cases) {
        // With 4-byte pointers, "int64*" must give 4 and not the 8 bytes of its pointee.
        const auto type = classifyMemberType(c.text, 4);
        ASSERT_TRUE(type) << narrow(c.text);
        EXPECT_EQ(type->kind, c.kind) << narrow(c.text);
        EXPECT_EQ(type->size, c.size) << narrow(c.text);
        EXPECT_EQ(type->structName, c.structName) << narrow(c.text);
        EXPECT_FALSE(type->inlineStruct) << narrow(c.text);
    }
    // Kept out of the table because the loop expects inlineStruct to be false for its cases.
    const auto inlineStruct = classifyMemberType(u"struct", 4);
    ASSERT_TRUE(inlineStruct);
    EXPECT_TRUE(inlineStruct->inlineStruct);
    EXPECT_EQ(inlineStruct->kind, KIND_STRUCT);
    // Pointers take the size the caller gives (8 in the 64-bit tree).
    EXPECT_EQ(classifyMemberType(u"String", 8)->size, 8u);
    EXPECT_EQ(classifyMemberType(u"int*", 8)->size, 8u);
}

TEST(MemberKind, RefusesUnsignedBeforeWordsThatDoNotAllowIt) {
    // "unsigned" and "unsigned " both leave an empty word after the prefix, and "*" leaves an
    // empty name once stars are removed, so none of them names a type.
    for (const std::u16string text : {u"unsigned float", u"unsigned double", u"unsigned pointer",
                                      u"unsigned String", u"unsigned Boolean", u"unsigned Point",
                                      u"unsigned", u"unsigned ", u"", u"*"}) {
        EXPECT_FALSE(classifyMemberType(text, 4)) << narrow(text);
    }
}

} // namespace
} // namespace lumox::interop
