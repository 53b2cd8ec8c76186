// The file cipher: Blowfish-ECB over 4096-byte chunks (a short last chunk padded with zero bytes
// to whole blocks), then the plaintext length as an 8-byte little-endian integer.
#pragma once

#include "hostlib/crypto/blowfish.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace lumox::crypto {

// Writes ceil(n/8)*8 bytes of ciphertext and the 8-byte length n. False on a read or write
// error.
bool encipherStream(const Blowfish& cipher, std::istream& source, std::ostream& destination);

// The source must be seekable. Its layout is checked before anything is written: a source
// shorter than the length field, or whose length field does not match its ciphertext size, is
// refused (false) and nothing is written. Otherwise exactly n plaintext bytes are written.
bool decipherStream(const Blowfish& cipher, std::istream& source, std::ostream& destination);

// The same over files; the destination is created or replaced. Decipher opens the destination
// only once the source has passed its check.
bool encipherFile(const Blowfish& cipher, const std::string& sourcePath,
                  const std::string& destinationPath);
bool decipherFile(const Blowfish& cipher, const std::string& sourcePath,
                  const std::string& destinationPath);

} // namespace lumox::crypto
