/*
 * Checks single and triple DES against published known answers, in both directions. Keys and
 * blocks are written as 64-bit numbers; storeBe64 turns them into bytes, high byte first, and
 * loadBe64 turns results back, so both helpers take part in the checks. The other tests pin how
 * triple DES reduces to single DES and how withOddParity sets the low bit of a key byte.
 */
#include "hostlib/crypto/des.h"
#include "hostlib/crypto/triple_des.h"

#include <gtest/gtest.h>

namespace lumox::crypto {
namespace {

struct DesVector {
    std::uint64_t key, plain, cipher;
};

// FIPS 81 / NBS SP 500-20 known answers.
constexpr DesVector kDesVectors[] = {
    {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
    {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
    {0x0101010101010101, 0x95F8A5E5DD31D900, 0x8000000000000000},
    {0x0101010101010101, 0x0000000000000000, 0x8CA64DE9C1B123A7},
};

TEST(Des, MatchesKnownAnswers) {
    for (const auto& v : kDesVectors) {
        std::uint8_t key[8];
        storeBe64(key, v.key);
        const Des des(key);
        EXPECT_EQ(des.encrypt(v.plain), v.cipher) << std::hex << v.key;
        EXPECT_EQ(des.decrypt(v.cipher), v.plain) << std::hex << v.key;
    }
}

// K1, K2 and K3 fill the 24 key bytes in that order.
TripleDesKey tripleKey(std::uint64_t k1, std::uint64_t k2, std::uint64_t k3) {
    TripleDesKey key;
    storeBe64(key.data(), k1);
    storeBe64(key.data() + 8, k2);
    storeBe64(key.data() + 16, k3);
    return key;
}

// The example of NIST SP 800-67: "The qufck brown fox jump" under three distinct keys.
TEST(TripleDes, MatchesTheNistExample) {
    const TripleDes cipher(tripleKey(0x0123456789ABCDEF, 0x23456789ABCDEF01, 0x456789ABCDEF0123));
    // The text is 24 bytes, exactly three blocks, so no padding enters the expected values.
    std::string text = "The qufck brown fox jump";
    Bytes data(text.begin(), text.end());
    cipher.encryptEcb(data);
    const std::uint64_t expected[] = {0xA826FD8CE53B855F, 0xCCE21C8112256FE6, 0x68D5C05DD9B6B900};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loadBe64(data.data() + 8 * i), expected[i]) << i;
    cipher.decryptEcb(data);
    EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

// Encrypt, decrypt, encrypt under one key cancels the first two steps and leaves one DES
// encryption.
TEST(TripleDes, WithOneKeyThreeTimesIsSingleDes) {
    const auto& v = kDesVectors[0];
    const TripleDes cipher(tripleKey(v.key, v.key, v.key));
    std::uint8_t block[8];
    storeBe64(block, v.plain);
    cipher.encryptBlock(block);
    EXPECT_EQ(loadBe64(block), v.cipher);
    cipher.decryptBlock(block);
    EXPECT_EQ(loadBe64(block), v.plain);
}

TEST(TripleDes, OddParityKeepsTheSevenKeyBits) {
    // The upper seven bits stay and the low bit makes the count of ones odd: 0x30 has two ones and
    // becomes 0x31, 0x03 drops to 0x02.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0x00, 0x01}, {0x01, 0x01}, {0x02, 0x02}, {0x03, 0x02},
        {0xFE, 0xFE}, {0xFF, 0xFE}, {0x10, 0x10}, {0x31, 0x31}, {0x30, 0x31},
    };
    for (auto [in, out] : cases) EXPECT_EQ(withOddParity(in), out) << int(in);
}

} // namespace
} // namespace lumox::crypto
