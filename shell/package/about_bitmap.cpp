/*
 * Supplies the picture as a file path: the first call inflates the resource and writes it out,
 * later calls return the same path. A file is reused only if this object wrote it and it still
 * exists; otherwise it is written again.
 */
#include "shell/package/about_bitmap.h"

#include "shell/package/binary_file.h"
#include "shell/package/blob_resource.h"

namespace lumox::package {

// The name is appended directly, so temporaryFolder must end with a separator.
AboutBitmap::AboutBitmap(ResourceSource& resources, HostSystem& system, std::string temporaryFolder)
    : resources_(resources), system_(system), path_(std::move(temporaryFolder) + "Kavrel.BK") {}

std::string AboutBitmap::path(const BlobReporter& report) {
    if (written_ && system_.fileExists(path_)) return path_;
    const std::optional<Bytes> picture = loadBlobResource(resources_, "KAVREL", "BK", report);
    if (!picture) return {};
    BinaryFile file(path_, "wb");
    // close() belongs to the test because buffered bytes may fail to reach the disk only then.
    if (!file || !file.write(picture->data(), picture->size()) || !file.close()) {
        system_.removeFile(path_);
        return {};
    }
    written_ = true;
    return path_;
}

} // namespace lumox::package
