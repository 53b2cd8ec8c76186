/*
 * Drives the heap through its public calls and checks the results in block sizes, returned
 * addresses and the counters of HeapState. Payloads from HeapAlloc are held in C variables, which
 * are not roots, so Collect reclaims them unless a rooted record reports them. Several checks
 * depend on a heap that starts with no chunk and no collections, and on the exact sequence of
 * allocations and frees before them.
 */
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/block.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/testing/test_engine.h"

#include <cstring>

namespace lumox {
namespace {

using HeapTest = testing::EngineTest;

TEST(HeapSizes, SizeClassIsTheBitWidthOfAnEighthCappedAt19) {
    // 15 / 8 is 1, one significant bit, so class 1; 64 / 8 is 8, four bits, so class 4. The cap
    // shows at 1 << 29, where 2^26 has 27 bits but the class stays 19.
    const struct { std::size_t size, sizeClass; } cases[] = {
        {4, 0}, {8, 1}, {15, 1}, {16, 2}, {64, 4}, {1024, 8}, {1u << 20, 18}, {1u << 21, 19}, {1u << 29, 19},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeClassOf(c.size), c.sizeClass) << c.size;
}

TEST_F(HeapTest, RequestsRoundUpToPowersOfTwoOfAtLeastEightBytes) {
    const struct { std::size_t request, block; } cases[] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {100, 128}, {4096, 4096}};
    for (const auto& c : cases) EXPECT_EQ(HeapBlockSize(HeapAlloc(e(), c.request)), c.block) << c.request;
}

TEST_F(HeapTest, ChunksAreAtLeast102400BytesOrFitTheRequest) {
    const std::size_t before = e().heap.totalBytes;
    // The difference reaches a full chunk only if no free block could serve these 16 bytes
    // beforehand.
    HeapAlloc(e(), 16);
    EXPECT_GE(e().heap.totalBytes - before, kMinChunkSize);
    const std::size_t afterSmall = e().heap.totalBytes;
    void* big = HeapAlloc(e(), 300000);
    // 300000 rounds up to 2^19, more than a minimum chunk holds, so a larger chunk has to be
    // taken.
    EXPECT_EQ(HeapBlockSize(big), 524288u);
    EXPECT_GE(e().heap.totalBytes - afterSmall, 524288u);
}

TEST_F(HeapTest, FreedBlockIsReusedAndTheRestOfASplitStaysFree) {
    void* a = HeapAlloc(e(), 64);
    const std::size_t freeAfterA = e().heap.freeBytes;
    HeapFree(e(), a);
    // Exactly 64 comes back: freeBytes counts payload only, and merging with a neighbour here
    // would have added an 8-byte header slot as well.
    EXPECT_EQ(e().heap.freeBytes, freeAfterA + 64);
    EXPECT_EQ(HeapAlloc(e(), 64), a);
    // A larger free block is split: the request is served and the tail stays on a free list.
    void* b = HeapAlloc(e(), 1024);
    HeapFree(e(), b);
    // The search goes upward from class 2 and meets b's block in class 8 before the much larger
    // remainder of the chunk. The split leaves 1024 - 16 - 8 = 1000 payload bytes, class 7, which
    // is also the class of the 512-byte request below.
    void* c = HeapAlloc(e(), 16);
    EXPECT_EQ(c, b);
    EXPECT_EQ(HeapBlockSize(c), 16u);
    EXPECT_EQ(HeapAlloc(e(), 512), static_cast<unsigned char*>(b) + 16 + kBlockHeaderSlot);
}

TEST_F(HeapTest, ReallocKeepsABlockThatIsLargeEnoughAndCopiesOtherwise) {
    EXPECT_EQ(HeapBlockSize(HeapRealloc(e(), nullptr, 10)), 16u);
    auto* p = static_cast<char*>(HeapAlloc(e(), 20));
    std::memcpy(p, "0123456789abcdefghi", 20);
    // The 20-byte request received a 32-byte block, so growing to 32 needs no move; 100 needs a
    // block of 128 and does.
    EXPECT_EQ(HeapRealloc(e(), p, 32), p);
    auto* q = static_cast<char*>(HeapRealloc(e(), p, 100));
    EXPECT_NE(q, p);
    EXPECT_STREQ(q, "0123456789abcdefghi");
}

TEST_F(HeapTest, OversizedRequestRaisesOutOfMemory) {
    // One byte more would round up to 2^30, and that size shifted left by 2 no longer fits the
    // 32-bit header.
    EXPECT_THROW(HeapAlloc(e(), kMaxBlockSize + 1), RuntimeError);
    EXPECT_STREQ(e().errorBuffer, "Runtime error: Out of memory");
}

TEST_F(HeapTest, AChunkLimitRefusesGrowthButServesWhatFits) {
    // The limit is relative to the current total and leaves room for 409600 bytes: enough for a
    // minimum chunk, not for the 819200 requested below.
    e().heap.chunkLimit = e().heap.totalBytes + 4 * kMinChunkSize;
    EXPECT_NE(HeapAlloc(e(), 1000), nullptr);
    EXPECT_THROW(HeapAlloc(e(), 8 * kMinChunkSize), RuntimeError);
    EXPECT_STREQ(e().errorBuffer, "Runtime error: Out of memory");
    EXPECT_LE(e().heap.totalBytes, e().heap.chunkLimit);
    EXPECT_NE(HeapAlloc(e(), 1000), nullptr);  // still usable below the limit
}

TEST_F(HeapTest, SweepMergesDeadNeighboursIntoOneFreeBlock) {
    Collect(e());  // no chunk yet: nothing to do
    // Each request takes 256 + 8 bytes, 26400 in all, so one chunk holds them. Unmerged blocks
    // would each cost a header slot in the freeBytes check.
    for (int i = 0; i < 100; ++i) HeapAlloc(e(), 200);
    Collect(e());
    // The whole chunk is one free block again, which a request of most of it can use.
    EXPECT_EQ(e().heap.freeBytes, e().heap.totalBytes - HeapChunk::ChunkHeaderSize() - kBlockHeaderSlot);
    const std::size_t total = e().heap.totalBytes;
    HeapAlloc(e(), 65536);
    EXPECT_EQ(e().heap.totalBytes, total);
}

// A Finalizer receives only the record, so the count has to be a global; the test resets it first.
int finalized = 0;
void CountFinalizer(void*) { ++finalized; }

TEST_F(HeapTest, FinalizerRunsOnceWhenItsRecordDies) {
    finalized = 0;
    auto* kept = static_cast<Finalizer*>(HeapAllocFinal(e(), 32));
    *kept = &CountFinalizer;
    auto* dropped = static_cast<Finalizer*>(HeapAllocFinal(e(), 32));
    *dropped = &CountFinalizer;
    HeapAllocFinal(e(), 32);  // finalizer left null: simply freed
    EXPECT_EQ(reinterpret_cast<unsigned char*>(dropped)[31], 0);  // zero-filled

    // A host instance keeps the first record and reports it through its class's mark operation.
    NativeClass* cls = NewClass(e());
    // The instance is the address of the local variable below, so the mark operation reads
    // whatever that variable holds at the time of each collection. The variable must outlive those
    // collections.
    cls->mark = [](Engine&, NativeClass*, void* instance) { MarkBlock(*static_cast<void**>(instance)); };
    void* instance = kept;
    WrapInstance(e(), Global("holder"), cls, &instance);
    Collect(e());
    EXPECT_EQ(finalized, 1);
    Collect(e());
    EXPECT_EQ(finalized, 1);
    instance = nullptr;
    // The handle's instance is still non-null, so its mark operation keeps being called; the old
    // one would now pass null to MarkBlock, which reads the header in front of its argument.
    cls->mark = [](Engine&, NativeClass*, void*) {};
    Collect(e());
    EXPECT_EQ(finalized, 2);
}

TEST_F(HeapTest, ThresholdDecidesWhenTheInterpreterCollects) {
    HeapAlloc(e(), 1000);
    MaybeCollect(e());
    EXPECT_EQ(e().heap.collections, 0u);
    // 40 * 65536 is 2621440 bytes, past the threshold of 2097152.
    for (int i = 0; i < 40; ++i) HeapAlloc(e(), 65536);
    EXPECT_GE(e().heap.sinceCollection, kCollectThreshold);
    MaybeCollect(e());
    EXPECT_EQ(e().heap.collections, 1u);
    EXPECT_EQ(e().heap.sinceCollection, 0u);
}

TEST_F(HeapTest, NothingCollectsInsideANativeCallEvenPastTheThreshold) {
    // A native holds its temporaries in C variables only; allocation itself never collects.
    std::vector<Value> temporaries;
    while (e().heap.sinceCollection < 2 * kCollectThreshold) temporaries.push_back(Str(std::string(1000, 'x')));
    // The vector's storage is no root either, so a collection during the loop would have freed
    // these strings.
    EXPECT_EQ(e().heap.collections, 0u);
    for (const Value& t : temporaries) ASSERT_EQ(Text(t), std::string(1000, 'x'));
}

} // namespace
} // namespace lumox
