/*
 * Folds bytes into a 32-bit hash from first to last; an empty range gives 0.
 */
#include "engine/name_hash.h"

namespace lumox {

std::uint32_t NameHash(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // "ab" gives 0x61, then 0xC20 ^ 0 ^ 0x62 = 0xC42.
        h = (h << 5) ^ (((h >> 9) ^ h) >> 7) ^ p[i];
    }
    return h;
}

} // namespace lumox
