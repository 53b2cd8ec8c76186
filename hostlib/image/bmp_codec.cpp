#include "hostlib/image/bmp_codec.h"

#include "hostlib/image/packed_dib.h"
#include "hostlib/image/windows_bitmap.h"

namespace lumox::image {

std::optional<DibImage> DecodeBmp(std::span<const std::uint8_t> file) {
    if (file.size() < kBitmapFileHeaderSize || ReadLe16(file.data()) != kBitmapFileType) return std::nullopt;
    const std::uint32_t pixelOffset = ReadLe32(file.data() + 10);
    // A zero offset in the file header is taken as "right after the palette", as readers do.
    const auto dib = file.subspan(kBitmapFileHeaderSize);
    if (pixelOffset == 0) return ImageFromDib(dib);
    if (pixelOffset < kBitmapFileHeaderSize) return std::nullopt;
    return ImageFromDib(dib, pixelOffset - kBitmapFileHeaderSize);
}

std::vector<std::uint8_t> EncodeBmp(const DibImage& image) {
    const std::vector<std::uint8_t> dib = PackedDibOf(image);
    std::vector<std::uint8_t> file;
    file.reserve(kBitmapFileHeaderSize + dib.size());
    AppendLe16(file, kBitmapFileType);
    AppendLe32(file, static_cast<std::uint32_t>(kBitmapFileHeaderSize + dib.size()));
    AppendLe32(file, 0);
    AppendLe32(file, static_cast<std::uint32_t>(kBitmapFileHeaderSize + kBitmapInfoHeaderSize + image.palette.size() * 4));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

} // namespace lumox::image
