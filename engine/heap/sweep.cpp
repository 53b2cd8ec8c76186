// The sweep: every unmarked block is dead. Finalizers run first (class records last, so that a
// dying handle still finds its class); then each run of dead blocks merges into one free block.
#include "engine/core/engine.h"
#include "engine/heap/block.h"
#include "engine/heap/heap.h"
#include "engine/heap/poison.h"

#include <cstdlib>

namespace lumox {

using namespace heap_detail;

namespace {

// Visits free blocks as well as records, since blocks lie back to back: a payload of 16 puts the
// next one 24 bytes on. The size is read before the visit, so a visitor may change the flags.
template <typename Visit>
void ForEachBlock(HeapState& heap, Visit visit) {
    for (HeapChunk* chunk = heap.chunks; chunk != nullptr; chunk = chunk->next) {
        unsigned char* p = chunk->begin() + kBlockHeaderSlot;
        unsigned char* const end = chunk->end();
        while (p < end) {
            const std::size_t size = PayloadSize(Header(p));
            visit(p);
            p += size + kBlockHeaderSlot;
        }
    }
}

void RunFinalizers(HeapState& heap, bool late) {
    ForEachBlock(heap, [&](void* block) {
        const std::uint32_t header = Header(block);
        // True for all but unmarked blocks with the finalizer flag; a marked one fails the
        // comparison even with the flag set.
        if ((header & (kMarkedFlag | kFinalizerFlag)) != kFinalizerFlag) return;
        Finalizer finalize = *static_cast<Finalizer*>(block);
        if (finalize == nullptr || (finalize == heap.lateFinalizer) != late) return;
        // Cleared before the call, so that no later walk finalizes the record again.
        Header(block) = header & ~kFinalizerFlag;
        finalize(block);
    });
}

} // namespace

void Sweep(Engine& engine) {
    HeapState& heap = engine.heap;
    // When the flag was already set by a caller, it stays set after this sweep.
    const bool outer = !heap.finalizing;
    heap.finalizing = true;
    // Both passes finish before any dead block is merged.
    RunFinalizers(heap, false);
    RunFinalizers(heap, true);
    if (outer) heap.finalizing = false;

    // The lists are rebuilt from nothing: old free blocks are unmarked too and merge with dead
    // neighbours, so a kept entry could point into the middle of a larger block.
    for (void*& list : heap.freeLists) list = nullptr;
    heap.freeBytes = 0;
    heap.sinceCollection = 0;
    for (HeapChunk* chunk = heap.chunks; chunk != nullptr; chunk = chunk->next) {
        unsigned char* p = chunk->begin() + kBlockHeaderSlot;
        unsigned char* const end = chunk->end();
        while (p < end) {
            std::uint32_t& header = Header(p);
            std::size_t size = PayloadSize(header);
            if ((header & kMarkedFlag) != 0) {
                // Cleared for the next collection, which must start with no block marked.
                header &= ~kMarkedFlag;
                p += size + kBlockHeaderSlot;
                continue;
            }
            unsigned char* next = p + size + kBlockHeaderSlot;
            while (next < end && (Header(next) & kMarkedFlag) == 0) {
                // The neighbour's header slot becomes payload: 16 and 32 merge into 16 + 32 + 8 =
                // 56. The bound on next keeps a run inside its chunk.
                size += PayloadSize(Header(next)) + kBlockHeaderSlot;
                next = p + size + kBlockHeaderSlot;
            }
            header = MakeHeader(size, 0);
            HeapFree(engine, p);
            p = next;
        }
    }
}

void SweepAll(Engine& engine) {
    // A leftover mark would make the sweep keep its record and skip its finalizer.
    ForEachBlock(engine.heap, [](void* block) { Header(block) &= ~kMarkedFlag; });
    Sweep(engine);
}

// Runs no finalizers; records that need them must go through SweepAll first.
void ReleaseHeap(Engine& engine) {
    HeapState& heap = engine.heap;
    while (heap.chunks != nullptr) {
        // Read first, because the link lies in the chunk about to be freed.
        HeapChunk* next = heap.chunks->next;
        UnpoisonMemory(heap.chunks, heap.chunks->usable + HeapChunk::ChunkHeaderSize());
        std::free(heap.chunks);
        heap.chunks = next;
    }
    for (void*& list : heap.freeLists) list = nullptr;
    heap.totalBytes = heap.freeBytes = heap.sinceCollection = 0;
}

} // namespace lumox
