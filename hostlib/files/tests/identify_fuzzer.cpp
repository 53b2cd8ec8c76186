// The identification block parser on any bytes: never reads past its input, and its texts fit
// their fields.
#include "hostlib/files/identify_block.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto identity = lumox::files::ParseIdentifyBlock(std::span(data, size));
    if (identity.has_value() != (size >= lumox::files::kIdentifyBlockSize)) std::abort();
    if (identity && (identity->modelNumber.size() > 40 || identity->serialNumber.size() > 20 ||
                     identity->revisionNumber.size() > 8)) {
        std::abort();
    }
    return 0;
}
