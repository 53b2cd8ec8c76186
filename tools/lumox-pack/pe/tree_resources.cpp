/*
 * Answers lookups by text from a tree held by reference, which must outlive this object, and hands
 * out a copy of the data.
 */
#include "tools/lumox-pack/pe/tree_resources.h"

namespace lumox::pack {

std::optional<Bytes> TreeResources::find(std::string_view type, std::string_view name) {
    const ResourceItem* item = tree_.find(ResourceKey::text(type), ResourceKey::text(name));
    if (!item) return std::nullopt;
    return item->data;
}

std::string TreeResources::lastError() const { return "The specified resource name cannot be found in the image file."; }

} // namespace lumox::pack
