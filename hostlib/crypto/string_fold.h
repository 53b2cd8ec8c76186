// The string fold: an 8-byte value from a passphrase of any length, the first step of the classic
// DES string-to-key without its parity and checksum steps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lumox::crypto {

using Fold = std::array<std::uint8_t, 8>;

Fold foldString(std::string_view passphrase);

} // namespace lumox::crypto
