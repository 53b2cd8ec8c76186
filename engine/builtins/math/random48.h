// The 48-bit linear congruential generator of drand48: x' = (0x5DEECE66D * x + 11) mod 2^48,
// each value x' / 2^48 in [0, 1). Seeding works as srand48 does.
#pragma once

#include <atomic>
#include <cstdint>

namespace lumox::math {

class Random48 {
public:
    static constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
    static constexpr std::uint64_t kAddend = 11;
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;

    // State = the low 32 bits of seed in the high 32 of the 48 bits, then 0x330E.
    static std::uint64_t StateFromSeed(std::int64_t seed);
    static std::uint64_t NextState(std::uint64_t state) { return (kMultiplier * state + kAddend) & kMask; }
    static double ValueOfState(std::uint64_t state) { return static_cast<double>(state) * 0x1p-48; }

    explicit Random48(std::int64_t seed = 0) : state_(StateFromSeed(seed)) {}

    void seed(std::int64_t seed) { state_.store(StateFromSeed(seed), std::memory_order_relaxed); }
    double next();
    std::uint64_t state() const { return state_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> state_; // engines on other threads may share the generator
};

// The one generator of the process behind Math.random, shared by every engine.
Random48& ProcessRandom();

// Seeds the process generator from the current time in seconds; run at each engine creation.
void SeedProcessRandomFromClock();

} // namespace lumox::math
