// Size-class allocation over chunks: round up to a power of two, first fit upward through the
// free lists, split what is left over, take a new chunk when nothing fits.
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/block.h"
#include "engine/heap/heap.h"
#include "engine/heap/poison.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace lumox {

using namespace heap_detail;

namespace {

// The link to the next free block sits in the first bytes of the free block's own payload, which
// must be unpoisoned before it is touched.
void*& NextFree(void* block) { return *static_cast<void**>(block); }

// Rewrites the header with no flags, so a mark or finalizer bit does not survive. The link is
// written before the payload is poisoned again.
void PushFree(HeapState& heap, void* block, std::size_t size) {
    Header(block) = MakeHeader(size, 0);
    UnpoisonMemory(block, sizeof(void*));
    void*& list = heap.freeLists[SizeClassOf(size)];
    NextFree(block) = list;
    list = block;
    PoisonMemory(block, size);
    heap.freeBytes += size;
}

// Unlinks and returns the first free block of at least `size` bytes, searching upward from the
// size class of the request; null when no list has one.
void* TakeFirstFit(HeapState& heap, std::size_t size) {
    for (std::size_t c = SizeClassOf(size); c < kSizeClassCount; ++c) {
        void** link = &heap.freeLists[c];
        while (*link != nullptr) {
            void* block = *link;
            // A skipped block's link stays unpoisoned because `link` then points into it and is
            // written if the next block fits.
            UnpoisonMemory(block, sizeof(void*));
            // The last size class has no upper bound, so a block there can be smaller than the
            // request.
            if (PayloadSize(Header(block)) >= size) {
                *link = NextFree(block);
                heap.freeBytes -= PayloadSize(Header(block));
                return block;
            }
            link = &NextFree(block);
        }
    }
    return nullptr;
}

void AddChunk(Engine& engine, std::size_t request) {
    // Room for both headers on top of the request means the new chunk's single block fits it, so
    // the retry in HeapAlloc succeeds.
    const std::size_t wanted = request + HeapChunk::ChunkHeaderSize() + kBlockHeaderSlot;
    const std::size_t bytes = std::max(kMinChunkSize, wanted);
    const std::size_t limit = engine.heap.chunkLimit;
    // A limit of 0 means none. Testing `bytes > limit` first keeps `limit - bytes` from wrapping.
    if (limit != 0 && (bytes > limit || engine.heap.totalBytes > limit - bytes)) RaiseError(engine, "Out of memory");
    auto* chunk = static_cast<HeapChunk*>(std::malloc(bytes));
    if (chunk == nullptr) RaiseError(engine, "Out of memory");
    chunk->usable = bytes - HeapChunk::ChunkHeaderSize();
    chunk->next = engine.heap.chunks;
    engine.heap.chunks = chunk;
    engine.heap.totalBytes += bytes;
    void* block = chunk->begin() + kBlockHeaderSlot;
    PushFree(engine.heap, block, chunk->usable - kBlockHeaderSlot);
}

} // namespace

std::size_t SizeClassOf(std::size_t s) {
    // 8 gives class 1, 16 and 24 both give 2, and 32 gives 3; large sizes share the last class.
    return std::min<std::size_t>(std::bit_width(s / 8), kSizeClassCount - 1);
}

std::size_t HeapBlockSize(const void* block) { return PayloadSize(Header(block)); }

void* HeapAlloc(Engine& engine, std::size_t n) {
    if (n > kMaxBlockSize) RaiseError(engine, "Out of memory");
    const std::size_t size = std::max(kMinBlockSize, std::bit_ceil(n));
    HeapState& heap = engine.heap;
    void* block = TakeFirstFit(heap, size);
    if (block == nullptr) {
        AddChunk(engine, size);
        block = TakeFirstFit(heap, size);
    }
    const std::size_t found = PayloadSize(Header(block));
    std::size_t taken = found;
    // Splits only when the rest can hold a header and a minimum block; otherwise the caller gets
    // the whole block, and HeapBlockSize reports the larger size.
    if (found - size >= kBlockHeaderSlot + kMinBlockSize) {
        void* tail = static_cast<unsigned char*>(block) + size + kBlockHeaderSlot;
        // The tail's header lies inside the poisoned payload, so it must be opened before PushFree
        // writes it.
        UnpoisonMemory(static_cast<unsigned char*>(tail) - kBlockHeaderSlot, kBlockHeaderSlot);
        PushFree(heap, tail, found - size - kBlockHeaderSlot);
        taken = size;
    }
    Header(block) = MakeHeader(taken, 0);
    UnpoisonMemory(block, taken);
    // Only counted here; MaybeCollect compares it with the threshold, so allocating never starts a
    // collection itself.
    heap.sinceCollection += taken;
    return block;
}

void* HeapAllocFinal(Engine& engine, std::size_t n) {
    void* block = HeapAlloc(engine, n);
    // Clears the full block, not just n bytes, so no stale data can pass for a finalizer.
    std::memset(block, 0, HeapBlockSize(block));
    Header(block) |= kFinalizerFlag;
    return block;
}

void* HeapRealloc(Engine& engine, void* block, std::size_t n) {
    if (block == nullptr) return HeapAlloc(engine, n);
    const std::size_t old = HeapBlockSize(block);
    // Never shrinks: a block that is already large enough comes back unchanged.
    if (old >= n) return block;
    // If this raises, the old block is still intact; after a move, pointers to it are stale.
    void* fresh = HeapAlloc(engine, n);
    std::memcpy(fresh, block, std::min(old, n));
    HeapFree(engine, block);
    return fresh;
}

void HeapFree(Engine& engine, void* block) {
    if (block == nullptr) return;
    PushFree(engine.heap, block, HeapBlockSize(block));
}

} // namespace lumox
