/*
 * Steps the shared generator state atomically, so that concurrent callers of next() each take
 * their own step of the sequence.
 */
#include "engine/builtins/math/random48.h"

#include <ctime>

namespace lumox::math {

std::uint64_t Random48::StateFromSeed(std::int64_t seed) {
    const auto low32 = static_cast<std::uint64_t>(seed) & 0xFFFFFFFFull;
    return (low32 << 16) | 0x330Eu;
}

double Random48::next() {
    std::uint64_t current = state_.load(std::memory_order_relaxed);
    std::uint64_t following = NextState(current);
    // A failed exchange loads the newer state into current, so following has to be worked out
    // again from it.
    while (!state_.compare_exchange_weak(current, following, std::memory_order_relaxed)) {
        following = NextState(current);
    }
    return ValueOfState(following);
}

Random48& ProcessRandom() {
    static Random48 generator;
    return generator;
}

void SeedProcessRandomFromClock() {
    ProcessRandom().seed(static_cast<std::int64_t>(std::time(nullptr)));
}

} // namespace lumox::math
