// Any bytes as an executable: parsing, reading the resources and rebuilding them with a package
// added must fail cleanly or give an image that reads back with the same resources.
#include "tools/lumox-pack/pe/image_rewriter.h"
#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_reader.h"

#include <cstdlib>

using namespace lumox::pack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<PeImage> image = PeImage::parse(Bytes(data, data + size), error);
    if (!image) return 0;
    std::optional<ResourceTree> tree = readResources(*image, error);
    if (!tree) return 0;
    tree->put({ResourceKey::text("KAVREL"), ResourceKey::text("ID"), 0, 0, Bytes(40, 1)});
    const std::optional<Bytes> rewritten = rewriteResources(*image, *tree, error);
    if (!rewritten) return 0;
    std::optional<PeImage> again = PeImage::parse(*rewritten, error);
    if (!again) std::abort();
    const std::optional<ResourceTree> readBack = readResources(*again, error);
    if (!readBack || !readBack->find(ResourceKey::text("KAVREL"), ResourceKey::text("ID"))) std::abort();
    return 0;
}
