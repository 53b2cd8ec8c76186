// A copy of a PE image with a new resource section. The resource section is rebuilt in place
// when it is the image's last section; otherwise a new ".rsrc" section goes after the last one
// and the old one is left unreferenced
// (renamed ".rsold"). Nothing else moves: every other section keeps its file
// offset and address. What followed the image in the file (an appended store, a signature) is
// dropped; an unstripped image's COFF symbol table is moved behind the new section.
#pragma once

#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_tree.h"

#include <optional>
#include <string>

namespace lumox::pack {

std::optional<Bytes> rewriteResources(const PeImage& image, const ResourceTree& resources, std::string& error);

} // namespace lumox::pack
