// Cipher keys from passphrases, as the Encryption members, the data files and the file cipher
// derive them.
#pragma once

#include "hostlib/crypto/triple_des.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lumox::crypto {

using BlowfishKey = std::array<std::uint8_t, 56>;

// MD5(P) followed by the fold of P: K1, K2 and K3 of triple DES.
TripleDesKey desKeyFor(std::string_view passphrase);

// MD5(fold(P)), MD5(P), both halves of MD5(P) enciphered with triple DES under the data key,
// fold(P).
BlowfishKey blowfishKeyFor(std::string_view passphrase, const TripleDesKey& dataKey);

} // namespace lumox::crypto
