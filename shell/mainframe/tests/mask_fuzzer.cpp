// Mask files and projector trailers come from the user's folders: the readers must accept any
// bytes without reading outside them, and what they accept must be consistent.
#include "shell/mainframe/layout/mask_file.h"
#include "shell/mainframe/layout/projector.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto region = lumox::mainframe::maskRegionData(bytes)) {
        // Inside the file, after n, with room for the header and every rectangle it counts.
        if (region->data() != data + 4 || region->size() + 4 > size) std::abort();
        const std::uint32_t count = region->data()[8] | region->data()[9] << 8 | region->data()[10] << 16 |
                                    std::uint32_t(region->data()[11]) << 24;
        if (std::uint64_t(count) * 16 + 32 > region->size()) std::abort();
    }
    if (size >= 6) {
        const auto movie = lumox::mainframe::locateProjectorMovie(bytes.first(2), size, bytes.last(4));
        if (movie && (movie->offset < 2 || movie->offset + movie->length != size - 4)) std::abort();
    }
    return 0;
}
