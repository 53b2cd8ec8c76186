// Marks free heap memory as unaddressable under AddressSanitizer, so that a record freed while
// still reachable is caught at its first use. No effect in other builds.
#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMOX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMOX_ASAN 1
#endif

#ifdef LUMOX_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace lumox {

inline void PoisonMemory([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef LUMOX_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

inline void UnpoisonMemory([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef LUMOX_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

} // namespace lumox
