// The collected heap of one engine: power-of-two blocks carved from large chunks, twenty size-class
// free lists searched first fit upward, and a stop-the-world mark-and-sweep collector.
//
// Block layout: a 32-bit header word (payload size << 2 | flags) followed by the payload. The
// header word sits in an 8-byte slot so that every payload is 8-byte aligned in both builds
// (records hold doubles, 64-bit integers and, natively, 8-byte pointers). All block and chunk
// sizes are multiples of 8.
#pragma once

#include "engine/value/value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumox {

struct Engine;
struct NativeClass;

// The first field of every record allocated with HeapAllocFinal; called by the sweep with the
// record when it dies. A record whose finalizer is still null when it dies is simply freed.
using Finalizer = void (*)(void* record);

constexpr std::size_t kBlockHeaderSlot = 8;     // the 32-bit header word and its padding
constexpr std::size_t kMinBlockSize = 8;
constexpr std::size_t kMaxBlockSize = std::size_t{1} << 29; // payload << 2 must fit 32 bits
constexpr std::size_t kMinChunkSize = 102400;   // 0x19000
constexpr std::size_t kSizeClassCount = 20;
constexpr std::size_t kCollectThreshold = 0x200000; // 2 MiB

struct HeapChunk;

struct HeapState {
    HeapChunk* chunks = nullptr;
    void* freeLists[kSizeClassCount] = {};
    std::size_t totalBytes = 0;       // bytes of all chunks taken from the system
    std::size_t freeBytes = 0;        // payload bytes of the blocks on the free lists
    std::size_t sinceCollection = 0;  // block bytes handed out since the last collection
    std::size_t collections = 0;
    std::size_t threshold = kCollectThreshold; // or half the bytes in use after the last collection, if more
    Finalizer lateFinalizer = nullptr; // records with this finalizer are finalized after the others
    bool stress = false;              // MaybeCollect collects at every call (testing)
    // True while finalizers run (a sweep, and the engine's teardown): a host that would call
    // scripts from what a finalizer sets off (a window destroyed by a destroy slot) must not.
    bool finalizing = false;
    std::size_t chunkLimit = 0;       // chunk bytes beyond which the heap refuses to grow; 0: none
    std::vector<Value> markStack;     // records marked but whose contents are not yet traced
    std::vector<NativeClass*> markClasses;
};

// Allocation. Each raises "Out of memory" through the engine when the system refuses a chunk or
// the request exceeds the largest block.
void* HeapAlloc(Engine& engine, std::size_t n);        // contents undefined
void* HeapAllocFinal(Engine& engine, std::size_t n);   // zero-filled, finalizer flag set
void* HeapRealloc(Engine& engine, void* block, std::size_t n);
void HeapFree(Engine& engine, void* block);

// The payload size of a block (a power of two unless the block came from coalescing).
std::size_t HeapBlockSize(const void* block);

// The size class of a block of s payload bytes: significant bits of s / 8, capped at 19.
std::size_t SizeClassOf(std::size_t s);

// Collection. Roots: the constant table, every global slot, the classes of the tag-class table,
// the pins, the last result and the value stack above stackTop (the engine's top when null).
void Collect(Engine& engine, Value* stackTop = nullptr);
// The check the interpreter makes after an allocating instruction.
void MaybeCollect(Engine& engine, Value* stackTop = nullptr);
// Sweep without marking: every record dies (engine destruction).
void SweepAll(Engine& engine);
// Releases every chunk; the heap is empty afterwards.
void ReleaseHeap(Engine& engine);

// Marking, for the collector and for classes' mark operations. MarkValue never recurses: it
// queues what it marks and the collector traces the queue.
bool MarkBlock(void* block);  // sets the mark bit; true when it was newly set
void MarkValue(Engine& engine, const Value& value);
void MarkClass(Engine& engine, NativeClass* cls);

// Internal to the heap: the sweep and the block header.
void Sweep(Engine& engine);
bool IsBlockMarked(const void* block);

} // namespace lumox
