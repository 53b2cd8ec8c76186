// The resources of an executable file read as the player would look them up, so the package
// readers can decode a built executable without running it.
#pragma once

#include "shell/package/resource_source.h"
#include "tools/lumox-pack/pe/resource_tree.h"

namespace lumox::pack {

class TreeResources : public package::ResourceSource {
public:
    explicit TreeResources(const ResourceTree& tree) : tree_(tree) {}

    std::optional<Bytes> find(std::string_view type, std::string_view name) override;
    std::string lastError() const override;

private:
    const ResourceTree& tree_;
};

} // namespace lumox::pack
