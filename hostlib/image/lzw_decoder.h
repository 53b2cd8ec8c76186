// The variable-length LZW of GIF image data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumox::image {

// Decodes up to `pixels.size()` indices from `data` (the image's sub-blocks joined) with the
// minimum code size `minimumCodeSize` (2..8); pixels the data does not reach keep their value.
// Codes grow to 12 bits; a full table takes no more entries until the next clear code. False for
// a code past the table or an invalid minimum code size.
bool DecodeLzw(std::span<const std::uint8_t> data, unsigned minimumCodeSize, std::vector<std::uint8_t>& pixels);

} // namespace lumox::image
