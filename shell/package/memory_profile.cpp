/*
 * Keeps byte blocks in a map under the exact section and value names, so case matters here; a
 * write replaces the earlier block and counts even when the data is unchanged.
 */
#include "shell/package/memory_profile.h"

namespace lumox::package {

std::optional<Bytes> MemoryProfile::readBinary(std::string_view section, std::string_view value) {
    const auto it = values_.find({std::string(section), std::string(value)});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryProfile::writeBinary(std::string_view section, std::string_view value, ByteSpan data) {
    values_[{std::string(section), std::string(value)}] = Bytes(data.begin(), data.end());
    ++writes_;
    return true;
}

} // namespace lumox::package
