// The application's profile: byte-block values in named sections (the registry under the key the
// application identifier names, in the player).
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string_view>

namespace lumox::package {

using crypto::Bytes;
using crypto::ByteSpan;

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual std::optional<Bytes> readBinary(std::string_view section, std::string_view value) = 0;
    virtual bool writeBinary(std::string_view section, std::string_view value, ByteSpan data) = 0;
};

} // namespace lumox::package
