// A 24-bit bottom-up DIB section selected into a memory DC, for GDI to draw on: its rows have
// the model's order, padding and byte order, so what is drawn becomes an image by a copy.
#pragma once

#include "hostlib/image/dib_image.h"
#include "hostlib/image/image_codec.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace lumox::image {

class DibCanvas {
public:
    // None when a dimension is below 1, the block would pass the pixel limit (nothing is
    // allocated then), or GDI cannot make the section.
    static std::unique_ptr<DibCanvas> Create(std::int64_t width, std::int64_t height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void fill(ColourRef colour);
    // What GDI has drawn so far, as a 24-bit image.
    DibImage image() const;

private:
    DibCanvas() = default;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace lumox::image
