// Resources held in memory, for tools and tests: the same case-insensitive lookup as the
// executable's own resources.
#pragma once

#include "shell/package/resource_source.h"

#include <vector>

namespace lumox::package {

class MemoryResources : public ResourceSource {
public:
    // Replaces a resource of the same type and name.
    void add(std::string type, std::string name, Bytes bytes);

    std::optional<Bytes> find(std::string_view type, std::string_view name) override;
    std::string lastError() const override;

private:
    struct Resource {
        std::string type, name;
        Bytes bytes;
    };
    std::vector<Resource> resources_;
};

} // namespace lumox::package
