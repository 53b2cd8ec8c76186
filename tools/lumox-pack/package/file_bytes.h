// Whole files as bytes, for the packaging tool's inputs.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>

namespace lumox::pack {

// The bytes of a regular file (a link to one is followed); none with `error` set to the path
// and what is wrong ("PATH is a folder", "PATH does not exist", ...).
std::optional<crypto::Bytes> readFileBytes(const std::string& path, std::string& error);

} // namespace lumox::pack
