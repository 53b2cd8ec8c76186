// Putting a packed DIB on the clipboard as CF_DIB.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace lumox::image {

// The block in one GMEM_DDESHARE block as CF_DIB, `owner` (may be null) owning the clipboard.
// False when the clipboard cannot be opened (another program holds it) or refuses the data;
// the block is freed then.
bool PutDibOnClipboard(std::span<const std::uint8_t> dib, HWND owner);

} // namespace lumox::image
