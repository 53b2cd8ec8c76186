/*
 * Turns the packaged mask list into files: the blob is loaded, parsed and walked once, and the
 * whole list goes back to the caller, including entries that were passed over.
 */
#include "shell/package/mask_files.h"

#include "shell/package/binary_file.h"
#include "shell/package/relative_path.h"
#include "shell/package/blob_resource.h"

namespace lumox::package {

WindowMaskList writeMaskFiles(ResourceSource& resources, const std::string& temporaryFolder,
                              const BlobReporter& report) {
    const std::optional<Bytes> list = loadBlobResource(resources, "KAVREL", "RG", report);
    if (!list) return {};
    std::optional<WindowMaskList> masks = parseWindowMasks(*list);
    if (!masks) return {};
    for (const auto& mask : *masks) {
        const std::string fileName = mask.name + ".msk";
        if (mask.data.empty() || !isSafeEntryName(fileName)) continue;
        // The folder and name are joined as they stand, so temporaryFolder must already end in a
        // separator.
        BinaryFile file(temporaryFolder + fileName, "wb");
        file.write(mask.data.data(), mask.data.size());
    }
    return *masks;
}

} // namespace lumox::package
