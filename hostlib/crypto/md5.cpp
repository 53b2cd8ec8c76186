/*
 * Hashes bytes in 64-byte blocks. update sends whole blocks to compress and keeps the remainder in
 * buffer_, so buffered_ is below 64 between calls, and input split at any points gives the same
 * digest. finish feeds the padding through update too and then reads the digest out of state_.
 * digest and md5OfFile each run a fresh object through update and finish.
 */
#include "hostlib/crypto/md5.h"

#include "hostlib/crypto/le_words.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace lumox::crypto {
namespace {

// floor(abs(sin(i + 1)) * 2^32)
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rows are the four rounds (i / 16), columns the step within a group of four (i % 4): step 21
// takes row 1, column 1, a rotation by 9.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must lie in 1 to 31, since at 0 the right shift by 32 would be undefined; kShifts holds 4 to
// 23.
std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

} // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::compress(const std::uint8_t* block) {
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = loadLe32(block + 4 * i);

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // One step: a new word from the round function, rotated, and the registers shifted on.
    const auto step = [&](std::uint32_t f, int i, int word) {
        const std::uint32_t rotated = rotateLeft(a + f + kSines[i] + words[word], kShifts[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        // c has already taken the old b, so b may change now; each register is copied before it is
        // overwritten, and this order must stay.
        b = b + rotated;
    };
    // The rounds differ in the mixing function and in the order they visit the words: step 17
    // takes word (85 + 1) % 16 = 6, step 33 word (99 + 5) % 16 = 8.
    for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i);
    for (int i = 16; i < 32; ++i) step((b & d) | (c & ~d), i, (5 * i + 1) % 16);
    for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
    for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
    // The state from before the block is added back, modulo 2^32; without this the steps could
    // simply be run backwards.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::update(ByteSpan data) {
    length_ += data.size();
    std::size_t offset = 0;
    if (buffered_ > 0) {
        // Tops up a partial block first: with 60 bytes buffered and 10 arriving, 4 complete the
        // block and the other 6 end up at the start of buffer_.
        const std::size_t take = std::min(data.size(), 64 - buffered_);
        std::memcpy(buffer_ + buffered_, data.data(), take);
        buffered_ += take;
        offset = take;
        if (buffered_ < 64) return;
        compress(buffer_);
        buffered_ = 0;
    }
    for (; offset + 64 <= data.size(); offset += 64) compress(data.data() + offset);
    buffered_ = data.size() - offset;
    if (buffered_ > 0) std::memcpy(buffer_, data.data() + offset, buffered_);
}

Md5Digest Md5::finish() {
    // Taken before the padding goes through update, which adds to length_ as well.
    const std::uint64_t bitLength = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // Pads to 56 modulo 64, leaving 8 bytes for the length. With 55 buffered one byte is enough;
    // with 56 it takes 64, and those plus the length fill all 72 bytes of padding.
    const std::size_t padLength = (buffered_ < 56 ? 56 : 120) - buffered_;
    for (int i = 0; i < 8; ++i) padding[padLength + i] = std::uint8_t(bitLength >> (8 * i));
    update(ByteSpan(padding, padLength + 8));

    Md5Digest digest;
    for (int i = 0; i < 4; ++i) storeLe32(digest.data() + 4 * i, state_[i]);
    return digest;
}

Md5Digest Md5::digest(ByteSpan data) {
    Md5 md5;
    md5.update(data);
    return md5.finish();
}

std::string toHex(const Md5Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

std::optional<Md5Digest> md5OfFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    Md5 md5;
    std::uint8_t chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) md5.update(ByteSpan(chunk, got));
    // fread gives 0 both at the end and on an error, so a file that fails halfway yields no digest
    // instead of that of its first part.
    if (std::ferror(file.get())) return std::nullopt;
    return md5.finish();
}

} // namespace lumox::crypto
