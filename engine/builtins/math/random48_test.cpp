#include "engine/builtins/math/random48.h"

#include "engine/builtins/math/math_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace lumox::math {
namespace {

struct SeedCase {
    std::int64_t seed;
    std::vector<double> values;
};

// The first values of x' = (0x5DEECE66D x + 11) mod 2^48 from x = (seed << 16) | 0x330E, worked
// out with arbitrary-precision integers.
const SeedCase kSeedCases[] = {
    {0, {0.17082803610628972, 0.7499019804849638, 0.09637165562356742}},
    {1, {0.041630344771878214, 0.45449244472862915, 0.8348172181669149}},
    {1766300000, {0.9668570003277672, 0.7434880662217154, 0.2166863058611277}},
    {-1, {0.3000257274407012, 0.04531151624129848, 0.35792609308021994}},
    {0x100000000ll, {0.17082803610628972, 0.7499019804849638, 0.09637165562356742}}, // low 32 bits
};

TEST(Random48, KnownSequences) {
    for (const auto& c : kSeedCases) {
        Random48 generator(c.seed);
        for (double expected : c.values) {
            EXPECT_EQ(generator.next(), expected) << "seed " << c.seed;
        }
    }
}

TEST(Random48, ReseedingRestartsTheSequence) {
    Random48 generator(42);
    const double first = generator.next();
    generator.next();
    generator.seed(42);
    EXPECT_EQ(generator.next(), first);
}

#ifndef _WIN32
// The C library's own drand48 is the reference on this platform.
TEST(Random48, MatchesTheCLibrary) {
    for (long seed : {0L, 7L, 1766300000L, -123456789L, 0x7FFFFFFFL}) {
        srand48(seed);
        Random48 generator(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(generator.next(), drand48()) << "seed " << seed << " step " << i;
        }
    }
}
#endif

TEST(Random48, MathRandomUsesTheSharedGenerator) {
    ProcessRandom().seed(5);
    const Number first = Random({});
    const Number second = Random({});
    Random48 reference(5);
    EXPECT_EQ(first, Number::Double(reference.next()));
    EXPECT_EQ(second, Number::Double(reference.next()));
}

TEST(Random48, ValuesStayBelowOne) {
    // The largest state gives the largest value, still below 1.
    EXPECT_LT(Random48::ValueOfState(Random48::kMask), 1.0);
    EXPECT_EQ(Random48::ValueOfState(0), 0.0);
}

} // namespace
} // namespace lumox::math
