// DES (FIPS 46-3) on single 8-byte blocks; bytes are taken big-endian as the standard numbers
// its bits.
#pragma once

#include <cstdint>

namespace lumox::crypto {

class Des {
public:
    // Uses the 56 key bits; the parity bits (the low bit of each byte) are ignored.
    explicit Des(const std::uint8_t* key);

    std::uint64_t encrypt(std::uint64_t block) const;
    std::uint64_t decrypt(std::uint64_t block) const;

private:
    std::uint64_t crypt(std::uint64_t block, bool decrypting) const;

    // The 16 round keys, each as eight 6-bit groups.
    std::uint8_t roundKeys_[16][8];
};

std::uint64_t loadBe64(const std::uint8_t* p);
void storeBe64(std::uint8_t* p, std::uint64_t v);

} // namespace lumox::crypto
