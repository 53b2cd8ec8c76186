// The movie list record ("ML"): a reserved u32, the main movie's relative path, and the package
// key enciphered in a 260-byte block (32 triple-DES ECB blocks under the built-in list key, then
// four unused bytes).
#pragma once

#include "hostlib/crypto/triple_des.h"
#include "shell/package/byte_reader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::package {

constexpr std::size_t kMainMovieField = 1040;
constexpr std::size_t kPackageKeyBlock = 260;
constexpr std::size_t kPackageKeyMax = 256;  // bytes of key text the block can hold

struct MovieListRecord {
    std::uint32_t reserved = 0;
    std::string mainMovie;   // empty: the package has no main movie
    std::string packageKey;  // empty: no package key; a secret, never shown

    bool operator==(const MovieListRecord&) const = default;
};

// None when the bytes end before the key block.
std::optional<MovieListRecord> parseMovieList(ByteSpan bytes, const crypto::TripleDesKey& listKey);

// None when the package key is longer than the block holds.
std::optional<Bytes> serializeMovieList(const MovieListRecord& record,
                                        const crypto::TripleDesKey& listKey);

} // namespace lumox::package
