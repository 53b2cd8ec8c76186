// A packaged resource stored as an SM blob, found and inflated: loadBlobResource.
#pragma once

#include "shell/package/blob_reporter.h"
#include "shell/package/resource_source.h"

#include <optional>
#include <string_view>

namespace lumox::package {

// None when the resource is missing (the source's lastError() tells why) or fails to inflate;
// an inflate failure is reported with its message.
std::optional<Bytes> loadBlobResource(ResourceSource& resources, std::string_view type,
                                      std::string_view name, const BlobReporter& report);

} // namespace lumox::package
