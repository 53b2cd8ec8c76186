// Byte buffers shared by the ciphers and digests: owned bytes, read-only views and text as bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumox::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The text up to its first NUL byte: the byte length the ciphers work with.
inline std::string_view untilNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

} // namespace lumox::crypto
