/*
 * Builds identifiers with makeIdentifier and reads them back with readIdentifier under the same
 * built-in key, so the two are checked against each other. The tests cover how the text is split,
 * where its bytes lie, and that a changed byte, key or length is refused.
 */
#include "shell/package/application_identifier.h"

#include "hostlib/crypto/builtin_keys.h"

#include <gtest/gtest.h>

namespace lumox::package {
namespace {

const std::array<std::uint8_t, 16> kReserved = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

const crypto::TripleDesKey& dataKey() { return crypto::builtinDataKey(); }

TEST(ApplicationIdentifier, SplitsAtTheFirstSlash) {
    // The text holds two slashes: the first one splits it, the second stays in the profile name.
    const auto identifier = readIdentifier(makeIdentifier("Acme\\Demo/Profile/x", kReserved, dataKey()), dataKey());
    ASSERT_TRUE(identifier);
    EXPECT_EQ(identifier->registryKey, "Acme\\Demo");
    EXPECT_EQ(identifier->profileName, "Profile/x");
}

TEST(ApplicationIdentifier, WithoutASlashTheWholeTextIsTheKey) {
    const auto identifier = readIdentifier(makeIdentifier("Acme", kReserved, dataKey()), dataKey());
    ASSERT_TRUE(identifier);
    EXPECT_EQ(identifier->registryKey, "Acme");
    EXPECT_FALSE(identifier->profileName);
}

TEST(ApplicationIdentifier, LayoutIsTextReservedAndCode) {
    const Bytes bytes = makeIdentifier("ab", kReserved, dataKey());
    // "ab" and its NUL are three UTF-16 units, 6 bytes; with 16 reserved bytes and a 16-byte code
    // that makes 38.
    ASSERT_EQ(bytes.size(), 6 + 16 + 16u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Bytes({'a', 0, 'b', 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.begin() + 22), Bytes(kReserved.begin(), kReserved.end()));
}

TEST(ApplicationIdentifier, RefusesWrongCodesAndShortResources) {
    const Bytes good = makeIdentifier("Acme/Demo", kReserved, dataKey());
    // Any changed byte, in the text, the reserved bytes or the code itself, is refused.
    for (std::size_t i = 0; i < good.size(); ++i) {
        Bytes changed = good;
        changed[i] ^= 0x01;
        EXPECT_FALSE(readIdentifier(changed, dataKey())) << i;
    }
    crypto::TripleDesKey otherKey = dataKey();
    // Flips the top bit because DES ignores the lowest bit of each key byte: with 0x01 the key
    // would still work.
    otherKey[23] ^= 0x80;
    EXPECT_FALSE(readIdentifier(good, otherKey));
    // 32 bytes: the reserved bytes and a code with no text before them.
    EXPECT_FALSE(readIdentifier(Bytes(good.end() - 32, good.end()), dataKey()));
    EXPECT_FALSE(readIdentifier(Bytes{}, dataKey()));
}

} // namespace
} // namespace lumox::package
