// SM blobs, the container of the compressed packaged resources: "SM", u16 version 1, u32
// uncompressed size, u32 compressed size, u32 CRC-32 of the uncompressed data, then a zlib stream.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>

namespace lumox::package {

using crypto::Bytes;
using crypto::ByteSpan;

struct InflatedBlob {
    std::optional<Bytes> data;  // none on failure
    std::string error;          // the failure's message
};

// Bytes after the compressed stream are ignored. The claimed uncompressed size bounds the output
// but is never allocated up front: output grows as the stream inflates, so a header claiming
// 4 GB costs only what the stream really holds.
InflatedBlob inflateBlob(ByteSpan resource);

// The blob of `data` at zlib's best compression.
Bytes makeBlob(ByteSpan data);

} // namespace lumox::package
