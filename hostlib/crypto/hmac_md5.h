// HMAC-MD5 (RFC 2104): a key longer than the 64-byte block is first replaced by its MD5.
#pragma once

#include "hostlib/crypto/md5.h"

namespace lumox::crypto {

Md5Digest hmacMd5(ByteSpan key, ByteSpan message);

} // namespace lumox::crypto
