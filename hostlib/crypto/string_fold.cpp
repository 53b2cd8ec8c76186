#include "hostlib/crypto/string_fold.h"

namespace lumox::crypto {
namespace {

std::uint8_t reverseBits(std::uint8_t c) {
    c = std::uint8_t((c << 4) | (c >> 4));
    c = std::uint8_t(((c << 2) & 0xcc) | ((c >> 2) & 0x33));
    return std::uint8_t(((c << 1) & 0xaa) | ((c >> 1) & 0x55));
}

} // namespace

Fold foldString(std::string_view passphrase) {
    Fold fold{};
    for (std::size_t i = 0; i < passphrase.size(); ++i) {
        const auto c = std::uint8_t(passphrase[i]);
        // Even rounds of eight go forwards shifted left, odd rounds backwards with bits reversed.
        if (i % 16 < 8) {
            fold[i % 8] ^= std::uint8_t(c << 1);
        } else {
            fold[7 - i % 8] ^= reverseBits(c);
        }
    }
    return fold;
}

} // namespace lumox::crypto
