// Where the packaged resources come from: the running executable's resources in the player, a
// table in memory in tests and tools. Types and names are matched without regard to case.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox::package {

using crypto::Bytes;

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    // The resource's bytes; none when it is missing.
    virtual std::optional<Bytes> find(std::string_view type, std::string_view name) = 0;
    // The system's message for the last failed find.
    virtual std::string lastError() const = 0;
};

} // namespace lumox::package
