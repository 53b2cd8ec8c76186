// Whole files as bytes, for the packaging tool's inputs and outputs.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>

namespace lumox::pack {

// None with `error` set to "cannot read PATH".
std::optional<crypto::Bytes> readFileBytes(const std::string& path, std::string& error);
bool writeFileBytes(const std::string& path, crypto::ByteSpan bytes);

} // namespace lumox::pack
