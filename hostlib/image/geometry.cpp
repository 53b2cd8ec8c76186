/*
 * Turns, resizes and cuts images in memory. Apart from the vertical flip, each operation supplies
 * a function from target pixel to source pixel, and one shared loop builds the new image from it.
 * The caller's image is replaced only once the new one is complete, so a failed allocation leaves
 * it alone.
 */
#include "hostlib/image/geometry.h"

#include "hostlib/image/pixel_formats.h"

#include <algorithm>
#include <cstring>

namespace lumox::image {
namespace {

// Bytes of one pixel of an 8- or 24-bit image.
std::size_t PixelBytes(const DibImage& image) { return image.bitCount / 8u; }

// A new image of the same format and palette, of another size (within the pixel limit).
std::optional<DibImage> Resized(const DibImage& image, std::int64_t width, std::int64_t height) {
    auto out = NewDibImage(width, height, image.bitCount, image.palette.size());
    if (out) out->palette = image.palette;
    return out;
}

// Builds the image whose pixel (x, y) is source pixel `from(x, y)`.
template <typename Source>
bool Remap(DibImage& image, std::int64_t width, std::int64_t height, Source from) {
    // Whole bytes per pixel are needed for the copy below, hence the expansion; `from` must return
    // coordinates inside the source, as nothing checks them here.
    const DibImage source = ExpandedTo8Bits(image);
    auto out = Resized(source, width, height);
    if (!out) return false;
    const std::size_t bytes = PixelBytes(source);
    for (std::int32_t y = 0; y < out->height; ++y) {
        std::uint8_t* row = out->rowFromTop(y);
        for (std::int32_t x = 0; x < out->width; ++x) {
            const auto [sx, sy] = from(x, y);
            std::memcpy(row + x * bytes, source.rowFromTop(sy) + sx * bytes, bytes);
        }
    }
    image = std::move(*out);
    return true;
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

} // namespace

bool Mirror(DibImage& image) {
    const std::int32_t w = image.width;
    return Remap(image, image.width, image.height, [w](std::int32_t x, std::int32_t y) { return Point{w - 1 - x, y}; });
}

bool Flip(DibImage& image) {
    // Whole rows are swapped in place, so pixels packed several to a byte need no unpacking; the
    // middle row of an odd height stays put.
    const std::size_t stride = image.stride();
    for (std::int32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rowFromTop(top), image.rowFromTop(top) + stride, image.rowFromTop(bottom));
    return true;
}

bool RotateClockwise(DibImage& image) {
    const std::int32_t h = image.height;
    // With a 3 x 2 source the result is 2 x 3, and its top-left pixel takes source (0, 1), the
    // bottom-left one.
    return Remap(image, image.height, image.width, [h](std::int32_t x, std::int32_t y) { return Point{y, h - 1 - x}; });
}

bool RotateAnticlockwise(DibImage& image) {
    const std::int32_t w = image.width;
    // With a 3 x 2 source the top-left result pixel takes source (2, 0), the top-right one.
    return Remap(image, image.height, image.width, [w](std::int32_t x, std::int32_t y) { return Point{w - 1 - y, x}; });
}

bool Zoom(DibImage& image, std::int64_t width, std::int64_t height) {
    // Remap expands shallow images to 8 bits, so the limit is tested at that depth.
    if (width < 1 || height < 1 || !FitsPixelLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                                                   image.bitCount < 8 ? 8 : image.bitCount))
        return false;
    const std::int64_t sw = image.width;
    const std::int64_t sh = image.height;
    return Remap(image, width, height, [=](std::int32_t x, std::int32_t y) {
        // Two columns widened to five take source columns 0, 0, 0, 1, 1; the products are 64-bit,
        // so they don't overflow.
        return Point{static_cast<std::int32_t>(std::min(x * sw / width, sw - 1)),
                     static_cast<std::int32_t>(std::min(y * sh / height, sh - 1))};
    });
}

bool Crop(DibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    x = std::max<std::int64_t>(x, 0);
    y = std::max<std::int64_t>(y, 0);
    if (x >= image.width || y >= image.height || width <= 1 || height <= 1) return false;
    // The origin is inside the image by now, so at least one column remains: 20 columns asked at x
    // = 90 of 100 become 10. A negative origin was moved to 0 without shortening the size.
    width = std::min<std::int64_t>(width, image.width - x);
    height = std::min<std::int64_t>(height, image.height - y);
    const auto left = static_cast<std::int32_t>(x);
    const auto top = static_cast<std::int32_t>(y);
    return Remap(image, width, height, [=](std::int32_t px, std::int32_t py) { return Point{left + px, top + py}; });
}

} // namespace lumox::image
