// Blowfish, 16 rounds, with the published key schedule. Blocks are handled in this system's word
// order: bytes 0-3 are the left half and bytes 4-7 the right half, each read little-endian.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <cstdint>
#include <span>

namespace lumox::crypto {

class Blowfish {
public:
    // Key bytes (up to 72 are used) are cycled through the P-array big-endian; an empty key
    // leaves the P-array as published.
    explicit Blowfish(ByteSpan key);

    void encryptWords(std::uint32_t& left, std::uint32_t& right) const;
    void decryptWords(std::uint32_t& left, std::uint32_t& right) const;

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

    // Every whole 8-byte block of data in place (ECB); a trailing partial block is left alone.
    void encryptEcb(std::span<std::uint8_t> data) const;
    void decryptEcb(std::span<std::uint8_t> data) const;

private:
    std::uint32_t round(std::uint32_t x) const;

    std::uint32_t p_[18];
    std::uint32_t s_[4][256];
};

} // namespace lumox::crypto
