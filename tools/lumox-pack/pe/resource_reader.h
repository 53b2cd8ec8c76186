// Reads the resource directory of a PE image into a tree. The directory is three levels deep
// (type, name, language); anything deeper, an offset outside the directory or data outside the
// image fails the read with a message.
#pragma once

#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_tree.h"

#include <optional>
#include <string>

namespace lumox::pack {

// An image without a resource directory gives the empty tree.
std::optional<ResourceTree> readResources(const PeImage& image, std::string& error);

} // namespace lumox::pack
