// Copying runs of UTF-16 code units between heap blocks.
//
// The C library copies long runs with the string-move instruction. On some processors that
// instruction slows down about twentyfold when the destination lies 1 to 63 bytes past the
// source modulo the 4 KiB page, and the heap's power-of-two blocks put a concatenation's result
// exactly there often: each block of a chunk starts 8 bytes (one header) later in its page than
// the block of the same size before it. Such copies go through a plain loop of 64-byte moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumox {

constexpr std::size_t kUnitCopyPage = 4096;
constexpr std::size_t kUnitCopyNear = 64;          // page distances below this use the loop
constexpr std::size_t kUnitCopyLoopFrom = 2048;    // shorter copies are left to memcpy

// True when a copy of `bytes` from `from` to `to` takes the 64-byte loop.
inline bool UnitCopyUsesLoop(const void* to, const void* from, std::size_t bytes) {
    const std::uintptr_t distance = reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t inPage = distance % kUnitCopyPage;
    return bytes >= kUnitCopyLoopFrom && inPage != 0 && inPage < kUnitCopyNear;
}

// Copies n units; the ranges must not overlap.
inline void CopyUnits(char16_t* to, const char16_t* from, std::size_t n) {
    std::size_t bytes = n * sizeof(char16_t);
    if (!UnitCopyUsesLoop(to, from, bytes)) {
        if (bytes != 0) std::memcpy(to, from, bytes);
        return;
    }
    auto* d = reinterpret_cast<unsigned char*>(to);
    const auto* s = reinterpret_cast<const unsigned char*>(from);
    std::size_t done = 0;
    for (; done + 64 <= bytes; done += 64) {
        std::memcpy(d + done, s + done, 64);
        // An opaque position keeps the compiler from turning the loop back into memcpy.
        asm("" : "+r"(done));
    }
    std::memcpy(d + done, s + done, bytes - done);
}

} // namespace lumox
