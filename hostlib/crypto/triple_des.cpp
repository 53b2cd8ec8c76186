/*
 * Runs each 8-byte block through three DES passes as one 64-bit number. The key parity is set
 * once, at construction; after that nothing changes between blocks, so equal blocks encipher alike
 * and decryption is the inverse passes in reverse order.
 */
#include "hostlib/crypto/triple_des.h"

#include <bit>

namespace lumox::crypto {

std::uint8_t withOddParity(std::uint8_t byte) {
    const std::uint8_t high = byte & 0xfe;
    // 0x03 loses its low bit and stays 0x02, which has one bit set; 0x06 has two and becomes 0x07.
    return std::popcount(high) % 2 == 1 ? high : std::uint8_t(high | 1);
}

TripleDesKey TripleDes::withParity(const TripleDesKey& key) {
    TripleDesKey result;
    for (std::size_t i = 0; i < key.size(); ++i) result[i] = withOddParity(key[i]);
    return result;
}

// key_ is declared before the three ciphers and so is initialized first; declared after them, it
// would be read before it had a value.
TripleDes::TripleDes(const TripleDesKey& key)
    : key_(withParity(key)), first_(key_.data()), second_(key_.data() + 8),
      third_(key_.data() + 16) {}

void TripleDes::encryptBlock(std::uint8_t* block) const {
    storeBe64(block, third_.encrypt(second_.decrypt(first_.encrypt(loadBe64(block)))));
}

void TripleDes::decryptBlock(std::uint8_t* block) const {
    storeBe64(block, first_.decrypt(second_.encrypt(third_.decrypt(loadBe64(block)))));
}

void TripleDes::encryptEcb(std::span<std::uint8_t> data) const {
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) encryptBlock(data.data() + i);
}

void TripleDes::decryptEcb(std::span<std::uint8_t> data) const {
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) decryptBlock(data.data() + i);
}

} // namespace lumox::crypto
