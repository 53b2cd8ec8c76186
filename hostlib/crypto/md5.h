// MD5 (RFC 1321), fed incrementally or in one call.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lumox::crypto {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
public:
    Md5();
    void update(ByteSpan data);
    // Pads, appends the bit length and gives the digest; the object is then spent.
    Md5Digest finish();

    static Md5Digest digest(ByteSpan data);

private:
    void compress(const std::uint8_t* block);

    std::uint32_t state_[4];
    std::uint64_t length_ = 0;
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
};

// 32 lower-case hexadecimal characters.
std::string toHex(const Md5Digest& digest);

// The digest of a file's bytes, read in 4096-byte chunks; none when it cannot be opened or read.
std::optional<Md5Digest> md5OfFile(const std::string& path);

} // namespace lumox::crypto
