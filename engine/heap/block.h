// The block header and the chunk header of the collected heap (internal to engine/heap).
#pragma once

#include "engine/heap/heap.h"

#include <cstdint>

namespace lumox::heap_detail {

constexpr std::uint32_t kMarkedFlag = 1u;
constexpr std::uint32_t kFinalizerFlag = 2u;

inline std::uint32_t& Header(void* payload) {
    return *reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(payload) - kBlockHeaderSlot);
}
inline std::uint32_t Header(const void* payload) {
    return *reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(payload) - kBlockHeaderSlot);
}
inline std::size_t PayloadSize(std::uint32_t header) { return header >> 2; }
inline std::uint32_t MakeHeader(std::size_t size, std::uint32_t flags) {
    return static_cast<std::uint32_t>(size << 2) | flags;
}

} // namespace lumox::heap_detail

namespace lumox {

// A chunk from the system allocator: this header, then blocks up to the usable size.
struct alignas(8) HeapChunk {
    HeapChunk* next;
    std::size_t usable;  // bytes after this header

    unsigned char* begin() { return reinterpret_cast<unsigned char*>(this) + ChunkHeaderSize(); }
    unsigned char* end() { return begin() + usable; }
    static constexpr std::size_t ChunkHeaderSize() { return (sizeof(HeapChunk) + 7) & ~std::size_t{7}; }
};

} // namespace lumox
