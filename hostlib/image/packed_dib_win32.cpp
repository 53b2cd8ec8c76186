/*
 * Asks GDI for a bitmap's rows in a format fixed in advance and returns them as one contiguous
 * block. The block is sized first, then GetDIBits writes the colour table and the rows straight
 * into it, so nothing has to be assembled afterwards.
 */
#include "hostlib/image/packed_dib.h"

#include "hostlib/image/windows_bitmap.h"

#include <windows.h>

#include <cstring>

namespace lumox::image {

std::optional<std::vector<std::uint8_t>> PackedDibFromBitmap(HBITMAP bitmap) {
    BITMAP described{};
    // A null handle, or one GetObject does not describe as a full BITMAP, ends here.
    if (!bitmap || GetObjectA(bitmap, sizeof described, &described) != sizeof described) return std::nullopt;
    const unsigned depth = described.bmBitsPixel;
    const WORD bits = depth == 1 || depth == 4 || depth == 8 ? static_cast<WORD>(depth) : 24;
    const std::uint64_t width = static_cast<std::uint64_t>(described.bmWidth);
    const std::uint64_t height = static_cast<std::uint64_t>(described.bmHeight < 0 ? -described.bmHeight : described.bmHeight);
    // Checked before the block is sized, which bounds the allocation and the narrowing casts
    // below.
    if (!FitsPixelLimit(width, height, bits)) return std::nullopt;

    const std::size_t colours = bits <= 8 ? std::size_t{1} << bits : 0;
    std::vector<std::uint8_t> block(kBitmapInfoHeaderSize + colours * 4 +
                                    static_cast<std::size_t>(RowStride(width, bits) * height));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(colours);
    // GetDIBits takes the wanted format from this header, so it must be in place before the call.
    std::memcpy(block.data(), &header, sizeof header);

    HDC screen = GetDC(nullptr);
    if (!screen) return std::nullopt;
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height),
                               block.data() + kBitmapInfoHeaderSize + colours * 4, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Fewer rows than asked for would leave part of the block zero, so a partial read counts as
    // failure.
    if (rows != static_cast<int>(height)) return std::nullopt;
    // GetDIBits rewrites the header (the image size, the colours used); the block says what it holds.
    std::memcpy(block.data(), &header, sizeof header);
    return block;
}

} // namespace lumox::image
