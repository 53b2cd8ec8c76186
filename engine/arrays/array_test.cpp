#include "engine/arrays/array_record.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

using ArrayTest = testing::EngineTest;

std::int64_t At(const ArrayRecord* a, std::uint64_t i) {
    Value v;
    return ArrayGet(a, i, v) ? v.as.integer : -1;
}

TEST_F(ArrayTest, StoresAreSparseAndSetTheLength) {
    ArrayRecord* a = NewArray(e());
    Value v;
    EXPECT_FALSE(ArrayGet(a, 0, v));
    ArrayPut(e(), a, 10, Value::Integer(1));
    EXPECT_EQ(a->length, 11u);
    EXPECT_FALSE(ArrayGet(a, 3, v));
    EXPECT_EQ(v.tag, TAG_UNDEFINED);
    ArrayPut(e(), a, 10, Value::Integer(2));  // the same index twice leaves one element
    ArrayPut(e(), a, 10 + 127, Value::Integer(3));  // same bucket
    EXPECT_EQ(At(a, 10), 2);
    EXPECT_EQ(At(a, 137), 3);
    int nodes = 0;
    for (ArrayNode* n = a->buckets[10]; n != nullptr; n = n->next) ++nodes;
    EXPECT_EQ(nodes, 2);
    ArrayPut(e(), a, std::uint64_t{1} << 40, Value::Integer(4));  // 64-bit length
    EXPECT_EQ(a->length, (std::uint64_t{1} << 40) + 1);
}

TEST_F(ArrayTest, DeleteClosesTheGap) {
    ArrayRecord* a = NewArray(e());
    ArrayPut(e(), a, 10, Value::Integer(1));
    ArrayRemoveShift(e(), a, 2);
    EXPECT_EQ(a->length, 10u);
    EXPECT_EQ(At(a, 9), 1);
    EXPECT_EQ(At(a, 10), -1);

    ArrayRecord* b = NewArray(e());
    for (std::uint64_t i = 0; i < 300; ++i) ArrayPut(e(), b, i, Value::Integer(static_cast<std::int64_t>(i)));
    ArrayRemoveShift(e(), b, 100);
    EXPECT_EQ(b->length, 299u);
    for (std::uint64_t i = 0; i < 299; ++i) ASSERT_EQ(At(b, i), static_cast<std::int64_t>(i < 100 ? i : i + 1)) << i;
    ArrayRemoveShift(e(), b, 299);  // at or past the length: nothing happens
    EXPECT_EQ(b->length, 299u);
    ArrayRemoveShift(e(), NewArray(e()), 0);
}

} // namespace
} // namespace lumox
