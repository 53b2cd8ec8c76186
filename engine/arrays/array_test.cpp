/*
 * Checks storing, removal, clearing and collection of script arrays on a test engine. Besides the
 * values read back, the tests look at buckets and denseCount directly, so a change of the storage
 * layout or of the bucket count can fail them even when scripts would see the same elements.
 */
#include "engine/arrays/array_record.h"
#include "engine/testing/test_engine.h"

namespace lumox {
namespace {

using ArrayTest = testing::EngineTest;

// Gives -1 for a hole, so tests that use it must not store -1, and the elements must be integers
// because the tag is not checked.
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
    // 137 % 127 is 10, so both nodes share one chain and must be told apart by index.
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
    // Index 2 is a hole, yet the element at 10 still moves to 9 and the length goes from 11 to 10.
    ArrayRemoveShift(e(), a, 2);
    EXPECT_EQ(a->length, 10u);
    EXPECT_EQ(At(a, 9), 1);
    EXPECT_EQ(At(a, 10), -1);

    ArrayRecord* b = NewArray(e());
    // Filled in order, all 300 elements are dense, so this removal works on the block alone.
    for (std::uint64_t i = 0; i < 300; ++i) ArrayPut(e(), b, i, Value::Integer(static_cast<std::int64_t>(i)));
    ArrayRemoveShift(e(), b, 100);
    EXPECT_EQ(b->length, 299u);
    for (std::uint64_t i = 0; i < 299; ++i) ASSERT_EQ(At(b, i), static_cast<std::int64_t>(i < 100 ? i : i + 1)) << i;
    ArrayRemoveShift(e(), b, 299);  // at or past the length: nothing happens
    EXPECT_EQ(b->length, 299u);
    // Index 0 is already at the length of an empty array, so the call returns at once.
    ArrayRemoveShift(e(), NewArray(e()), 0);
}

TEST_F(ArrayTest, DenseAndSparseElementsMixAndShiftTogether) {
    ArrayRecord* a = NewArray(e());
    ArrayPut(e(), a, 5, Value::Integer(50));  // sparse first
    for (std::int64_t i = 0; i < 5; ++i) ArrayPut(e(), a, static_cast<std::uint64_t>(i), Value::Integer(i * 10));
    // denseCount is 5 here, but the node stored first holds index 5; the count must therefore stay
    // 5.
    ArrayPut(e(), a, 5, Value::Integer(55));  // the node at 5, not a second element
    ArrayPut(e(), a, 7, Value::Integer(70));
    EXPECT_EQ(a->denseCount, 5u);
    EXPECT_EQ(At(a, 5), 55);
    EXPECT_EQ(At(a, 6), -1);
    // The dense part becomes 0, 20, 30, 40, the nodes at 5 and 7 move to 4 and 6, and the hole
    // moves from 6 to 5.
    ArrayRemoveShift(e(), a, 1);  // in the dense part: everything above moves down
    const std::int64_t expected[] = {0, 20, 30, 40, 55, -1, 70, -1};
    for (std::uint64_t i = 0; i < 8; ++i) EXPECT_EQ(At(a, i), expected[i]) << i;
    EXPECT_EQ(a->length, 7u);
    std::vector<std::uint64_t> present;
    ArrayPresentIndexes(a, present);
    EXPECT_EQ(present, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 6}));

    ArrayClear(e(), a);
    ArrayPresentIndexes(a, present);
    EXPECT_TRUE(present.empty());
    EXPECT_EQ(a->length, 7u);
    ArrayPut(e(), a, 0, Value::Integer(1));  // usable again, dense from 0
    EXPECT_EQ(a->denseCount, 1u);
    Collect(e());
}

TEST_F(ArrayTest, DenseElementsSurviveCollections) {
    ArrayRecord* a = NewArray(e());
    // The global keeps the array reachable; the strings are held only by its dense block, so they
    // survive only if the collector follows that block.
    Global("keep") = Value::Array(a);
    for (int i = 0; i < 100; ++i) ArrayPut(e(), a, static_cast<std::uint64_t>(i), Str(std::to_string(i)));
    Collect(e());
    Value v;
    ASSERT_TRUE(ArrayGet(a, 99, v));
    EXPECT_EQ(Text(v), "99");
    EXPECT_EQ(a->buckets, nullptr) << "an array filled from 0 upward needs no element table";
}

} // namespace
} // namespace lumox
