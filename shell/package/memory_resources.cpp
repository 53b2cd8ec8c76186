/*
 * Searches a plain list from the front, comparing type and name through equalsIgnoringCase; find
 * returns a copy, which a later add does not change.
 */
#include "shell/package/memory_resources.h"

#include "shell/package/letter_case.h"

namespace lumox::package {

void MemoryResources::add(std::string type, std::string name, Bytes bytes) {
    for (auto& resource : resources_) {
        if (equalsIgnoringCase(resource.type, type) && equalsIgnoringCase(resource.name, name)) {
            // Replacing in place keeps one entry per type and name, so find has a single match.
            // The spelling of the first add stays.
            resource.bytes = std::move(bytes);
            return;
        }
    }
    resources_.push_back({std::move(type), std::move(name), std::move(bytes)});
}

std::optional<Bytes> MemoryResources::find(std::string_view type, std::string_view name) {
    for (const auto& resource : resources_) {
        if (equalsIgnoringCase(resource.type, type) && equalsIgnoringCase(resource.name, name)) {
            return resource.bytes;
        }
    }
    return std::nullopt;
}

std::string MemoryResources::lastError() const { return "The specified resource name cannot be found in the image file."; }

} // namespace lumox::package
