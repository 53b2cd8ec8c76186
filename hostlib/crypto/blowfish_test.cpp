/*
 * Tests the cipher at three levels: word pairs against published vectors, single blocks for their
 * byte order, and a buffer whose length is not a multiple of 8. The vectors are 64-bit numbers
 * whose upper 32 bits are the left half, and keyBytes turns their keys into the byte order the
 * constructor reads.
 */
#include "hostlib/crypto/blowfish.h"

#include "hostlib/crypto/le_words.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumox::crypto {
namespace {

struct BlowfishVector {
    std::uint64_t key, plain, cipher;
};

// Eric Young's published Blowfish ECB vectors (8-byte keys, big-endian blocks).
constexpr BlowfishVector kVectors[] = {
    {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
    {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
    {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
    {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
};

Bytes keyBytes(std::uint64_t key) {
    Bytes bytes(8);
    // Most significant byte first: 0x0123456789ABCDEF starts with 0x01, from a shift by 56.
    for (int i = 0; i < 8; ++i) bytes[i] = std::uint8_t(key >> (56 - 8 * i));
    return bytes;
}

TEST(Blowfish, MatchesPublishedVectorsInBothDirections) {
    for (const auto& v : kVectors) {
        const Blowfish cipher(keyBytes(v.key));
        std::uint32_t left = std::uint32_t(v.plain >> 32), right = std::uint32_t(v.plain);
        cipher.encryptWords(left, right);
        EXPECT_EQ((std::uint64_t(left) << 32) | right, v.cipher) << std::hex << v.key;
        // Decryption continues from the ciphertext in left and right, so it must bring back the
        // plaintext with the same key schedule.
        cipher.decryptWords(left, right);
        EXPECT_EQ((std::uint64_t(left) << 32) | right, v.plain) << std::hex << v.key;
    }
}

TEST(Blowfish, BlocksReadTheirHalvesLittleEndian) {
    // All plaintext bytes of this vector are 0x11, so the halves and their byte order show in the
    // ciphertext: 0x61F9C380 on the left, 0x2281B096 on the right.
    const auto& v = kVectors[4];
    const Blowfish cipher(keyBytes(v.key));
    std::uint8_t block[8];
    storeLe32(block, std::uint32_t(v.plain >> 32));
    storeLe32(block + 4, std::uint32_t(v.plain));
    cipher.encryptBlock(block);
    EXPECT_EQ(loadLe32(block), std::uint32_t(v.cipher >> 32));
    EXPECT_EQ(loadLe32(block + 4), std::uint32_t(v.cipher));
    cipher.decryptBlock(block);
    EXPECT_EQ(loadLe32(block), std::uint32_t(v.plain >> 32));
}

TEST(Blowfish, EcbLeavesATrailingPartialBlockAlone) {
    const Blowfish cipher(keyBytes(1));
    // Eleven bytes are one whole block and three left over.
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const Bytes original = data;
    cipher.encryptEcb(data);
    // Shows that the first block really changed; otherwise the round trip below would also pass if
    // both calls did nothing.
    EXPECT_NE(Bytes(data.begin(), data.begin() + 8), Bytes(original.begin(), original.begin() + 8));
    EXPECT_EQ(Bytes(data.begin() + 8, data.end()), Bytes(original.begin() + 8, original.end()));
    cipher.decryptEcb(data);
    EXPECT_EQ(data, original);
}

} // namespace
} // namespace lumox::crypto
