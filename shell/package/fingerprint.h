// The package fingerprint ("CS"): 16 bytes that change whenever the packaged settings change. The
// saved options in the profile are current only while their stored copy equals it.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace lumox::package {

using crypto::Bytes;
using crypto::ByteSpan;
using Fingerprint = std::array<std::uint8_t, 16>;

// The packaging tool's fingerprint: the MD5 digest of the serialized settings record.
Fingerprint fingerprintOf(ByteSpan serializedSettings);

// The saved copy must exist, have the fingerprint's length and equal bytes.
bool savedOptionsAreCurrent(const std::optional<Bytes>& savedCopy, ByteSpan fingerprint);

} // namespace lumox::package
