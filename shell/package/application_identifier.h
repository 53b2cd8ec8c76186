// The application identifier ("ID"): a NUL-terminated UTF-16LE text "registry key/profile name",
// 16 reserved bytes, and a 16-byte authentication code: the MD5 digest of all preceding bytes,
// enciphered with triple DES (two ECB blocks) under the built-in data key.
#pragma once

#include "hostlib/crypto/triple_des.h"
#include "shell/package/byte_reader.h"

#include <array>
#include <optional>
#include <string>

namespace lumox::package {

struct ApplicationIdentifier {
    std::string registryKey;
    std::optional<std::string> profileName;  // none without a '/': the application title serves
};

// None when the resource is 32 bytes or shorter or its authentication code does not match.
std::optional<ApplicationIdentifier> readIdentifier(ByteSpan resource,
                                                    const crypto::TripleDesKey& dataKey);

// The resource for `text` (ANSI), with its authentication code.
Bytes makeIdentifier(std::string_view text, const std::array<std::uint8_t, 16>& reserved,
                     const crypto::TripleDesKey& dataKey);

} // namespace lumox::package
