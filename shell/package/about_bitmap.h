// The About-box picture ("BK", a complete BMP file) written once to the temporary folder as
// "Kavrel.BK".
#pragma once

#include "shell/package/blob_reporter.h"
#include "shell/package/host_system.h"
#include "shell/package/resource_source.h"

#include <string>

namespace lumox::package {

class AboutBitmap {
public:
    AboutBitmap(ResourceSource& resources, HostSystem& system, std::string temporaryFolder);

    // The file's path, written on the first call; empty when the package has no picture or it
    // fails to inflate (reported).
    std::string path(const BlobReporter& report);

private:
    ResourceSource& resources_;
    HostSystem& system_;
    std::string path_;
    bool written_ = false;
};

} // namespace lumox::package
