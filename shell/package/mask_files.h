// The window masks of a package ("RG") written to the temporary folder as NAME.msk.
#pragma once

#include "shell/package/blob_reporter.h"
#include "shell/package/host_system.h"
#include "shell/package/resource_source.h"
#include "shell/package/window_mask_list.h"

#include <string>

namespace lumox::package {

// Writes every entry with data whose name is a safe file name (others are not written) and
// returns the whole list, which stays for the run. A missing "RG" gives an empty list; one that
// fails to inflate is reported and gives an empty list too.
WindowMaskList writeMaskFiles(ResourceSource& resources, const std::string& temporaryFolder,
                              const BlobReporter& report);

} // namespace lumox::package
