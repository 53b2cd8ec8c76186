/*
 * Joins lookup and inflation, calling the reporter only for a blob that was found but did not
 * inflate.
 */
#include "shell/package/blob_resource.h"

#include "shell/package/sm_blob.h"

namespace lumox::package {

std::optional<Bytes> loadBlobResource(ResourceSource& resources, std::string_view type,
                                      std::string_view name, const BlobReporter& report) {
    const std::optional<Bytes> resource = resources.find(type, name);
    if (!resource) return std::nullopt;
    InflatedBlob blob = inflateBlob(*resource);
    // An empty std::function would throw when called, so callers may pass one to stay silent.
    if (!blob.data && report) report(blob.error);
    return std::move(blob.data);
}

} // namespace lumox::package
