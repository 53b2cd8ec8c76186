#include "engine/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox {
namespace {

struct HashCase {
    std::string name;
    std::uint32_t hash;
};

// Known answers worked out independently of this implementation.
const HashCase kCases[] = {
    {"", 0x0u},
    {"a", 0x61u},
    {"ab", 0xC42u},
    {"__proto__", 0x3C389A8Bu},
    {"prototype", 0x1787F651u},
    {"toString", 0x5AC5FED5u},
    {"valueOf", 0x452B24D9u},
    {"toSource", 0x5B760B64u},
    {"abcdefghijklmnopqrstuvwxyz0123456789", 0x54C39372u}, // long enough to shift bits out
    {"\xE9t\xE9", 0x3AA73u},                               // bytes above 0x7F are unsigned
    {std::string(12, '\xFF'), 0xF52173F4u},
};

TEST(NameHash, KnownAnswers) {
    for (const auto& c : kCases) {
        EXPECT_EQ(NameHash(c.name), c.hash) << "name \"" << c.name << "\"";
    }
}

TEST(NameHash, BucketsOfTheFirstSymbols) {
    // Symbol table buckets (AND 255) and object name-index buckets (AND 127).
    EXPECT_EQ(NameHash("__proto__") & 255u, 139u);
    EXPECT_EQ(NameHash("__proto__") & 127u, 11u);
    EXPECT_EQ(NameHash("toString") & 255u, 213u);
    EXPECT_EQ(NameHash("toString") & 127u, 85u);
}

TEST(NameHash, IsCaseSensitiveAndCoversEveryByte) {
    EXPECT_NE(NameHash("Name"), NameHash("name"));
    const char withNul[] = {'a', '\0', 'b'};
    EXPECT_NE(NameHash(withNul, 3), NameHash("ab"));
    EXPECT_EQ(NameHash(withNul, 1), NameHash("a"));
}

} // namespace
} // namespace lumox
