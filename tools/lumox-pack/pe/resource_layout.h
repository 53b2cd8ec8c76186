// Lays a resource tree out as the bytes of a resource section placed at a given address: the
// directory tables of the three levels, the data entries, the names, then the data, each item
// on an 8-byte boundary. Every item's address, an empty one's too, lies inside the section.
#pragma once

#include "tools/lumox-pack/pe/resource_tree.h"

#include <cstdint>

namespace lumox::pack {

Bytes layoutResources(const ResourceTree& tree, std::uint32_t sectionRva);

} // namespace lumox::pack
