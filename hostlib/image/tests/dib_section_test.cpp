// Packed DIBs of GDI bitmaps under Wine: a 24-bit and an 8-bit DIB section come back with their
// pixels, depth and colour table, and read as images through the one validator.
#include "hostlib/image/packed_dib.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace lumox::image {
namespace {

// Owns the bitmap. The pixel memory behind `bits` belongs to it and is gone once the destructor
// has deleted it.
struct Section {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    ~Section() {
        if (bitmap) DeleteObject(bitmap);
    }
};

// A top-down DIB section of 3 × 2 pixels.
void MakeSection(Section& section, WORD bitCount, const RGBQUAD* colours, int colourCount) {
    // Room for the header and the largest colour table, zeroed so that header fields not set below
    // are 0.
    std::vector<std::uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 3;
    // A negative height makes the section top-down, so its first row in memory is the top one.
    info->bmiHeader.biHeight = -2;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bitCount;
    info->bmiHeader.biCompression = BI_RGB;
    // Zero means no explicit count, which suits the 24-bit section as it has no table.
    info->bmiHeader.biClrUsed = static_cast<DWORD>(colourCount);
    if (colourCount) std::memcpy(info->bmiColors, colours, colourCount * sizeof(RGBQUAD));
    section.bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &section.bits, nullptr, 0);
}

TEST(PackedDibFromBitmap, TrueColourSectionKeepsItsPixels) {
    Section section;
    MakeSection(section, 24, nullptr, 0);
    ASSERT_NE(section.bitmap, nullptr);
    auto* rows = static_cast<std::uint8_t*>(section.bits);
    const std::uint8_t top[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::uint8_t bottom[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::memcpy(rows, top, 9);       // top-down: the first row is the top
    // A row's 9 bytes are padded to a multiple of 4, so the second row starts at byte 12.
    std::memcpy(rows + 12, bottom, 9);
    // GDI may batch its work; flushing separates the direct writes from the calls that read the
    // bitmap.
    GdiFlush();
    const auto block = PackedDibFromBitmap(section.bitmap);
    ASSERT_TRUE(block);
    const auto image = ImageFromDib(*block);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 24);
    EXPECT_EQ(image->height, 2);
    // Compares 9 bytes, leaving out the padding, whose content does not matter.
    EXPECT_EQ(std::memcmp(image->rowFromTop(0), top, 9), 0);
    EXPECT_EQ(std::memcmp(image->rowFromTop(1), bottom, 9), 0);
}

TEST(PackedDibFromBitmap, PaletteSectionKeepsItsColourTable) {
    // RGBQUAD lists blue, green, red, the same order as the PaletteEntry values expected below.
    const RGBQUAD colours[3] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    Section section;
    MakeSection(section, 8, colours, 3);
    ASSERT_NE(section.bitmap, nullptr);
    auto* rows = static_cast<std::uint8_t*>(section.bits);
    const std::uint8_t top[3] = {2, 1, 0};
    std::memcpy(rows, top, 3);
    GdiFlush();
    const auto block = PackedDibFromBitmap(section.bitmap);
    ASSERT_TRUE(block);
    const auto image = ImageFromDib(*block);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 8);
    EXPECT_EQ(PixelColour(*image, 0, 0), (PaletteEntry{70, 80, 90, 0}));
    EXPECT_EQ(PixelColour(*image, 1, 0), (PaletteEntry{40, 50, 60, 0}));
    // The second row was not written, so its pixels have index 0, the first colour.
    EXPECT_EQ(PixelColour(*image, 0, 1), (PaletteEntry{10, 20, 30, 0}));
    EXPECT_FALSE(PackedDibFromBitmap(nullptr));
}

} // namespace
} // namespace lumox::image
