// The read side of the data codec on any bytes: the first byte is the type (types past the
// known ones included), the rest the data. No read may touch a byte past the data, and a text
// read never holds more bytes than the data has.
#include "hostlib/registry/reg_value_codec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    using namespace lumox::registry;
    if (size == 0) return 0;
    const std::uint32_t type = input[0] % 16;
    const std::vector<std::uint8_t> data(input + 1, input + size);  // exactly sized, so ASan sees overreads
    const DataReading reading = ReadData(type, data);
    std::size_t held = 0;
    if (const auto* text = std::get_if<std::string>(&reading)) held = text->size();
    if (const auto* texts = std::get_if<std::vector<std::string>>(&reading)) {
        for (const std::string& text : *texts) held += text.size() + 1;
        held -= 1;  // the last text may end with the data instead of a 0 byte
    }
    if (held > data.size()) std::abort();
    return 0;
}
