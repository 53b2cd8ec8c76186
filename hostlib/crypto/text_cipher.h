// The string ciphers of the Encryption members over ANSI byte texts: zero-padded ECB blocks
// carried as Base64. Key and text count up to their first NUL byte.
#pragma once

#include "hostlib/crypto/triple_des.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox::crypto {

// Base64 of the text padded with zero bytes to whole blocks; the empty text gives "".
std::string blowfishEncode(std::string_view passphrase, std::string_view text,
                           const TripleDesKey& dataKey);
std::string desEncode(std::string_view passphrase, std::string_view text);

// The deciphered bytes up to the first zero byte (a trailing partial block is padded with zero
// bytes first); none when the data is not valid Base64.
std::optional<std::string> blowfishDecode(std::string_view passphrase, std::string_view data,
                                          const TripleDesKey& dataKey);
std::optional<std::string> desDecode(std::string_view passphrase, std::string_view data);

// MD5 of the text's bytes in lower-case hexadecimal.
std::string md5Text(std::string_view text);

} // namespace lumox::crypto
