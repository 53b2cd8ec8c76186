#include "hostlib/crypto/key_derivation.h"

#include "hostlib/crypto/md5.h"
#include "hostlib/crypto/string_fold.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumox::crypto {
namespace {

TEST(StringFold, FoldsForwardsThenBackwardsWithReversedBits) {
    const std::pair<std::string, Fold> cases[] = {
        {"", {}},
        {"A", {0x82, 0, 0, 0, 0, 0, 0, 0}},
        // The shift drops the top bit.
        {"\x80\x81", {0x00, 0x02, 0, 0, 0, 0, 0, 0}},
        {"12345678", {0x62, 0x64, 0x66, 0x68, 0x6A, 0x6C, 0x6E, 0x70}},
        // '9' (0x39) reversed is 0x9C, folded into the last byte; '0' (0x30) reversed is 0x0C.
        {"123456789", {0x62, 0x64, 0x66, 0x68, 0x6A, 0x6C, 0x6E, 0x70 ^ 0x9C}},
        {"1234567890", {0x62, 0x64, 0x66, 0x68, 0x6A, 0x6C, 0x6E ^ 0x0C, 0x70 ^ 0x9C}},
        // The seventeenth byte starts forwards again at byte 0.
        {std::string(16, '\0') + "A", {0x82, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [passphrase, fold] : cases) EXPECT_EQ(foldString(passphrase), fold) << passphrase;
}

TEST(KeyDerivation, DesKeyIsTheDigestThenTheFold) {
    const TripleDesKey key = desKeyFor("abc");
    Md5Digest head;
    std::copy(key.begin(), key.begin() + 16, head.begin());
    EXPECT_EQ(toHex(head), "900150983cd24fb0d6963f7d28e17f72");
    const Fold tail = {0xC2, 0xC4, 0xC6, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), key.begin() + 16));
}

TEST(KeyDerivation, BlowfishKeyPartsComeInOrder) {
    TripleDesKey dataKey;
    for (std::size_t i = 0; i < dataKey.size(); ++i) dataKey[i] = std::uint8_t(0x11 * i + 5);
    const BlowfishKey key = blowfishKeyFor("secret", dataKey);

    const Fold fold = foldString("secret");
    const Md5Digest foldDigest = Md5::digest(ByteSpan(fold));
    const Md5Digest digest = Md5::digest(asBytes("secret"));
    EXPECT_TRUE(std::equal(foldDigest.begin(), foldDigest.end(), key.begin()));
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), key.begin() + 16));
    EXPECT_TRUE(std::equal(fold.begin(), fold.end(), key.begin() + 48));
    // The third part deciphers back to the digest under the data key.
    Bytes third(key.begin() + 32, key.begin() + 48);
    TripleDes(dataKey).decryptEcb(third);
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), third.begin()));
    // And it depends on the data key.
    dataKey[0] ^= 0x80;
    EXPECT_NE(blowfishKeyFor("secret", dataKey), key);
}

} // namespace
} // namespace lumox::crypto
