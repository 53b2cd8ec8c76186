// Feeds arbitrary bytes to the call-message reader: no crash and no read past the block (the
// bytes are copied to a buffer of exactly their size), and every call it accepts builds back into
// a block that reads as the same call.
#include "hostlib/system/copy_data_block.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> block(data, data + size);
    const auto call = lumox::system::parseCopyDataBlock(block.data(), block.size());
    if (!call) return 0;
    const auto built = lumox::system::buildCopyDataBlock(call->channel, call->function, call->arguments);
    if (!built) std::abort();
    const auto again = lumox::system::parseCopyDataBlock(built->data(), built->size());
    if (!again || again->channel != call->channel || again->function != call->function ||
        again->arguments != call->arguments) {
        std::abort();
    }
    return 0;
}
