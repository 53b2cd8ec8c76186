// A profile held in memory, for tools and tests.
#pragma once

#include "shell/package/profile_store.h"

#include <map>
#include <string>
#include <utility>

namespace lumox::package {

class MemoryProfile : public ProfileStore {
public:
    std::optional<Bytes> readBinary(std::string_view section, std::string_view value) override;
    bool writeBinary(std::string_view section, std::string_view value, ByteSpan data) override;

    int writes() const { return writes_; }

private:
    std::map<std::pair<std::string, std::string>, Bytes> values_;
    int writes_ = 0;
};

} // namespace lumox::package
