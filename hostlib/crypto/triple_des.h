// Triple DES with three keys, EDE: encrypt with K1, decrypt with K2, encrypt with K3. Every key
// byte is set to odd parity first. Blocks are 8 bytes with no chaining (ECB).
#pragma once

#include "hostlib/crypto/bytes.h"
#include "hostlib/crypto/des.h"

#include <array>
#include <cstdint>
#include <span>

namespace lumox::crypto {

using TripleDesKey = std::array<std::uint8_t, 24>;

// Forces the low bit of each byte so that the byte has an odd number of set bits.
std::uint8_t withOddParity(std::uint8_t byte);

class TripleDes {
public:
    explicit TripleDes(const TripleDesKey& key);

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

    // Every whole 8-byte block of data in place; a trailing partial block is left alone.
    void encryptEcb(std::span<std::uint8_t> data) const;
    void decryptEcb(std::span<std::uint8_t> data) const;

private:
    static TripleDesKey withParity(const TripleDesKey& key);

    TripleDesKey key_;
    Des first_, second_, third_;
};

} // namespace lumox::crypto
