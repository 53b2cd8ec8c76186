/*
 * Implements single DES on 64-bit blocks, with its table work prepared at compile time. The
 * initial and final permutations become byte-indexed tables, and each S-box is merged with the
 * round permutation, so crypt only looks up, rotates and XORs. The constructor derives sixteen
 * round keys, and encrypt and decrypt both run crypt, differing only in the order of those keys.
 * loadBe64 and storeBe64 convert between bytes and the block form, in which bit 1 is the top bit
 * of the first byte.
 */
#include "hostlib/crypto/des.h"

#include <array>

namespace lumox::crypto {
namespace {

// The tables of FIPS 46-3; bit 1 is the most significant bit.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};

constexpr std::uint8_t kRoundPermutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

// Selects 56 of the 64 key bits, leaving out bits 8, 16 and so on to 64, the parity bits. The
// first 28 entries form c in the constructor, the last 28 form d.
constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// Selects 48 of the 56 bits of c and d. The first 24 entries are at most 28 and so come from c;
// the rest come from d.
constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// The shifts add up to 28, so after sixteen rounds both 28-bit halves are back where they began.
constexpr std::uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is stored as four rows of 16, addressed as row * 16 + column.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Output bit i (1-based, from the most significant end) of width `outBits` is input bit table[i-1]
// of an input of width `inBits`.
constexpr std::uint64_t permute(std::uint64_t in, const std::uint8_t* table, int outBits,
                                int inBits) {
    std::uint64_t out = 0;
    for (int i = 0; i < outBits; ++i) {
        // Table entries count from the top, so entry 58 of a 64-bit input is reached by a shift of
        // 64 - 58 = 6.
        out = (out << 1) | ((in >> (inBits - table[i])) & 1);
    }
    return out;
}

// A 64-bit permutation as eight byte-indexed lookup tables, so that a block costs eight loads.
using PermutationTables = std::array<std::array<std::uint64_t, 256>, 8>;

// Each output bit depends on a single input bit, so the bytes can be permuted separately and their
// results combined with OR. Byte 0 is the most significant, as in applyTables.
constexpr PermutationTables makePermutationTables(const std::uint8_t* table) {
    PermutationTables tables{};
    for (int byte = 0; byte < 8; ++byte) {
        for (int value = 0; value < 256; ++value) {
            const std::uint64_t in = std::uint64_t(value) << (56 - 8 * byte);
            tables[byte][value] = permute(in, table, 64, 64);
        }
    }
    return tables;
}

constexpr std::array<std::uint8_t, 64> inverse(const std::uint8_t* table) {
    std::array<std::uint8_t, 64> result{};
    // The table must hold each of 1 to 64 once. The initial permutation moves bit 58 to place 1,
    // so result[57] becomes 1 and moves it back.
    for (int i = 0; i < 64; ++i) result[table[i] - 1] = std::uint8_t(i + 1);
    return result;
}

constexpr auto kFinalPermutation = inverse(kInitialPermutation);
constexpr PermutationTables kInitialTables = makePermutationTables(kInitialPermutation);
constexpr PermutationTables kFinalTables = makePermutationTables(kFinalPermutation.data());

// Each S-box merged with the round permutation: indexed by the 6-bit group as it comes out of
// the expansion, giving the S-box's four bits already moved to their places after P.
using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr SpTables makeSpTables() {
    SpTables tables{};
    for (int box = 0; box < 8; ++box) {
        for (int group = 0; group < 64; ++group) {
            // The outer two bits of the group choose the row and the middle four the column. Group
            // 37 (100101) gives row 3 and column 2, which in the first box is 8.
            const int row = ((group >> 4) & 2) | (group & 1);
            const int column = (group >> 1) & 0xf;
            // The first box fills the top four bits of the 32-bit word and the last box the lowest
            // four, as the round permutation expects.
            const std::uint64_t bits = std::uint64_t(kSBoxes[box][row * 16 + column])
                                       << (28 - 4 * box);
            tables[box][group] = std::uint32_t(permute(bits, kRoundPermutation, 32, 32));
        }
    }
    return tables;
}

constexpr SpTables kSpTables = makeSpTables();

std::uint64_t applyTables(const PermutationTables& tables, std::uint64_t block) {
    std::uint64_t out = 0;
    for (int byte = 0; byte < 8; ++byte) out |= tables[byte][(block >> (56 - 8 * byte)) & 0xff];
    return out;
}

std::uint32_t rotateLeft(std::uint32_t x, int n) {
    // The mask turns the -1 that crypt passes for group 0 into 31. Zero is handled apart because
    // shifting a 32-bit value by 32 is undefined.
    n &= 31;
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

std::uint32_t rotateLeft28(std::uint32_t x, int n) {
    // x must fit in 28 bits. The mask removes what the left shift pushes above them, after the
    // right shift has brought those bits round.
    return ((x << n) | (x >> (28 - n))) & 0x0fffffff;
}

} // namespace

Des::Des(const std::uint8_t* key) {
    // Reads exactly 8 bytes. Keys that differ only in their parity bits give the same round keys.
    const std::uint64_t permuted = permute(loadBe64(key), kPermutedChoice1, 56, 64);
    std::uint32_t c = std::uint32_t(permuted >> 28) & 0x0fffffff;
    std::uint32_t d = std::uint32_t(permuted) & 0x0fffffff;
    for (int round = 0; round < 16; ++round) {
        // The rotations accumulate: each round continues from the halves of the round before.
        c = rotateLeft28(c, kKeyShifts[round]);
        d = rotateLeft28(d, kKeyShifts[round]);
        const std::uint64_t cd = (std::uint64_t(c) << 28) | d;
        const std::uint64_t roundKey = permute(cd, kPermutedChoice2, 48, 56);
        for (int group = 0; group < 8; ++group) {
            // One 6-bit group per byte, the top group first (shift 42), so crypt can XOR it
            // directly with an expansion group.
            roundKeys_[round][group] = std::uint8_t((roundKey >> (42 - 6 * group)) & 0x3f);
        }
    }
}

std::uint64_t Des::crypt(std::uint64_t block, bool decrypting) const {
    block = applyTables(kInitialTables, block);
    std::uint32_t left = std::uint32_t(block >> 32), right = std::uint32_t(block);
    for (int round = 0; round < 16; ++round) {
        // Running the same rounds with the keys from last to first undoes an encryption, so no
        // separate decryption network is needed.
        const std::uint8_t* key = roundKeys_[decrypting ? 15 - round : round];
        std::uint32_t f = 0;
        // Expansion group g holds bits 4g .. 4g+5 of the right half (cyclically, 1-based).
        for (int group = 0; group < 8; ++group) {
            // Group 0 rotates right by one, bringing bit 32 in front of bits 1 to 5; group 7
            // rotates left by 27 and takes bits 28 to 32 and then bit 1. The top six bits are the
            // group.
            const std::uint32_t bits = (rotateLeft(right, 4 * group - 1) >> 26) & 0x3f;
            // The eight boxes set different bits after the permutation, so XOR merely joins their
            // outputs.
            f ^= kSpTables[group][bits ^ key[group]];
        }
        // Must be computed before left is overwritten with the old right half.
        const std::uint32_t next = left ^ f;
        left = right;
        right = next;
    }
    // The halves are swapped once more before the final permutation.
    return applyTables(kFinalTables, (std::uint64_t(right) << 32) | left);
}

std::uint64_t Des::encrypt(std::uint64_t block) const { return crypt(block, false); }
std::uint64_t Des::decrypt(std::uint64_t block) const { return crypt(block, true); }

std::uint64_t loadBe64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void storeBe64(std::uint8_t* p, std::uint64_t v) {
    // Runs from the last byte to the first, taking the lowest 8 bits each time, so the result is
    // big-endian on any processor.
    for (int i = 7; i >= 0; --i) {
        p[i] = std::uint8_t(v);
        v >>= 8;
    }
}

} // namespace lumox::crypto
