// Packed DIBs — an info header, its colour masks and palette, then the pixel rows — as the
// clipboard, TWAIN and BMP files carry them. This is the one validator of such blocks: every
// reader of a DIB from outside goes through ImageFromDib.
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#ifdef _WIN32
struct HBITMAP__;  // what <windows.h> declares HBITMAP as a pointer to
#endif

namespace lumox::image {

// Reads a DIB whose info header starts at the beginning of `block`: core and info headers up to
// V5; 1, 4 and 8 bits with a palette, 24 bits, 16 and 32 bits (plain or with bit-field masks)
// turned into 24 bits; RLE8 and RLE4. The pixels start at `pixelOffset` bytes into the block
// when given (a BMP file's bfOffBits), right after the palette otherwise. None for anything
// malformed: dimensions, depth, planes, palette, masks or pixel data that do not fit the header
// or the block, an RLE run past its row or the image, an index past the palette, or a picture
// above the pixel limit (checked before anything is allocated).
std::optional<DibImage> ImageFromDib(std::span<const std::uint8_t> block,
                                     std::optional<std::uint64_t> pixelOffset = std::nullopt);

// The image as a packed DIB: a BITMAPINFOHEADER (BI_RGB, bottom-up), the palette, the rows.
std::vector<std::uint8_t> PackedDibOf(const DibImage& image);

#ifdef _WIN32
// The packed DIB of a GDI bitmap (a DIB section or a device bitmap): 1, 4, 8 and 24-bit
// bitmaps keep their depth and colour table, any other depth is read as 24 bits. None when GDI
// cannot read it (packed_dib_win32.cpp).
std::optional<std::vector<std::uint8_t>> PackedDibFromBitmap(HBITMAP__* bitmap);
#endif

} // namespace lumox::image
