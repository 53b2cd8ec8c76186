/*
 * Expands a key into 18 P words and four S-boxes, then uses them to transform 64-bit blocks held
 * as two 32-bit halves. The constructor itself runs encryptWords while filling the tables;
 * afterwards the const methods only read them. The block methods add little-endian loading and
 * storing around the word methods, and the ECB methods step through a buffer block by block.
 */
#include "hostlib/crypto/blowfish.h"

#include "hostlib/crypto/blowfish_tables.h"
#include "hostlib/crypto/le_words.h"

#include <algorithm>
#include <cstring>

namespace lumox::crypto {

Blowfish::Blowfish(ByteSpan key) {
    std::memcpy(p_, kBlowfishInitialP, sizeof p_);
    std::memcpy(s_, kBlowfishInitialS, sizeof s_);

    // 72 bytes are exactly the 18 P words; later key bytes have no effect.
    const std::size_t keyLength = std::min<std::size_t>(key.size(), 72);
    if (keyLength > 0) {
        std::size_t k = 0;
        for (auto& word : p_) {
            std::uint32_t data = 0;
            for (int i = 0; i < 4; ++i) {
                // With an 8-byte key, words 0 and 1 take bytes 0-3 and 4-7, and word 2 starts
                // again at byte 0.
                data = (data << 8) | key[k];
                k = (k + 1) % keyLength;
            }
            word ^= data;
        }
    }

    // Replace the P-array, then the S-boxes, by successive encryptions of the zero block.
    std::uint32_t left = 0, right = 0;
    // left and right carry over from one encryption to the next, and each encryption uses the
    // entries replaced so far. The order, P before S, is therefore part of the result.
    for (int i = 0; i < 18; i += 2) {
        encryptWords(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            encryptWords(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t Blowfish::round(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xff]) ^ s_[2][(x >> 8) & 0xff]) + s_[3][x & 0xff];
}

void Blowfish::encryptWords(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    // Two rounds per pass, with the halves changing roles instead of being swapped; the crossed
    // assignment at the end accounts for that.
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= round(l);
        r ^= p_[i + 1];
        l ^= round(r);
    }
    left = r ^ p_[17];
    right = l ^ p_[16];
}

void Blowfish::decryptWords(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    // The same network with the P words in reverse: 17 down to 2 in the loop, then 1 and 0.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= round(l);
        r ^= p_[i - 1];
        l ^= round(r);
    }
    left = r ^ p_[0];
    right = l ^ p_[1];
}

void Blowfish::encryptBlock(std::uint8_t* block) const {
    std::uint32_t left = loadLe32(block), right = loadLe32(block + 4);
    encryptWords(left, right);
    storeLe32(block, left);
    storeLe32(block + 4, right);
}

void Blowfish::decryptBlock(std::uint8_t* block) const {
    std::uint32_t left = loadLe32(block), right = loadLe32(block + 4);
    decryptWords(left, right);
    storeLe32(block, left);
    storeLe32(block + 4, right);
}

void Blowfish::encryptEcb(std::span<std::uint8_t> data) const {
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) encryptBlock(data.data() + i);
}

void Blowfish::decryptEcb(std::span<std::uint8_t> data) const {
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) decryptBlock(data.data() + i);
}

} // namespace lumox::crypto
