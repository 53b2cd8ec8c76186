/*
 * Checks the acceptance rules and block widths as tables. Every listed kind is tried with all the
 * value kinds, so a value wrongly accepted fails just as one wrongly refused does.
 */
#include "engine/interop/struct/pointer_rules.h"

#include "engine/interop/struct/member_kind.h"

#include <gtest/gtest.h>

namespace lumox::interop {
namespace {

using K = ScriptValueKind;

TEST(PointerRules, KeepOnlyValuesThatSuitThePointee) {
    // A new ScriptValueKind has to be added here by hand, or no case will try it.
    constexpr K all[] = {K::Undefined, K::Null, K::Boolean, K::Integer, K::Double,
                         K::String, K::StringStream, K::Struct, K::Other};
    struct Case { std::uint32_t kind; std::vector<K> accepted; };
    // Shared by the integer pointers and KIND_STRING, which follows the same rules as a pointer to
    // char.
    const std::vector<K> integerLike = {K::Boolean, K::Integer, K::String, K::StringStream};
    const Case cases[] = {
        {KIND_POINTER | KIND_CHAR, integerLike},
        {KIND_POINTER | KIND_UNSIGNED_SHORT, integerLike},
        {KIND_POINTER | KIND_INT, integerLike},
        {KIND_POINTER | KIND_UNSIGNED_INT64, integerLike},
        {KIND_STRING, integerLike},
        {KIND_POINTER | KIND_BOOLEAN, {K::Boolean}},
        {KIND_POINTER | KIND_FLOAT, {K::Double}},
        {KIND_POINTER | KIND_DOUBLE, {K::Double}},
        {KIND_POINTER | KIND_STRUCT, {K::Struct}},
        {KIND_POINTER, std::vector<K>(std::begin(all), std::end(all))},
        {KIND_INT, {}},
        {KIND_STRUCT, {}},
    };
    for (const Case& c : cases) {
        for (K value : all) {
            // A kind that is no pointer has an empty list, so the expected answer is false for
            // each value.
            const bool expected = std::find(c.accepted.begin(), c.accepted.end(), value) != c.accepted.end();
            EXPECT_EQ(pointerAccepts(c.kind, value), expected) << std::hex << c.kind << " " << int(value);
        }
    }
}

// Widths are in bytes. KIND_STRING counts as a pointer to one-byte characters, and a Boolean
// pointee takes four bytes. The last three lines are the cases without a scalar block.
TEST(PointerRules, PointeeWidths) {
    EXPECT_EQ(pointeeWidth(KIND_STRING), 1u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_SHORT), 2u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_BOOLEAN), 4u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_FLOAT), 4u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_INT64), 8u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_DOUBLE), 8u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER), 0u);
    EXPECT_EQ(pointeeWidth(KIND_POINTER | KIND_STRUCT), 0u);
    EXPECT_EQ(pointeeWidth(KIND_INT), 0u);
}

} // namespace
} // namespace lumox::interop
