#include "hostlib/image/dib_canvas_win32.h"

#include <cstring>

namespace lumox::image {

std::unique_ptr<DibCanvas> DibCanvas::Create(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || !FitsPixelLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 24))
        return nullptr;
    std::unique_ptr<DibCanvas> canvas(new DibCanvas);
    canvas->width_ = static_cast<int>(width);
    canvas->height_ = static_cast<int>(height);
    canvas->dc_ = CreateCompatibleDC(nullptr);
    if (!canvas->dc_) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvas->width_;
    info.bmiHeader.biHeight = canvas->height_;  // bottom-up, as the model keeps its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    canvas->bitmap_ = CreateDIBSection(canvas->dc_, &info, DIB_RGB_COLORS, &canvas->bits_, nullptr, 0);
    if (!canvas->bitmap_ || !canvas->bits_) return nullptr;
    canvas->previous_ = SelectObject(canvas->dc_, canvas->bitmap_);
    return canvas;
}

DibCanvas::~DibCanvas() {
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

void DibCanvas::fill(ColourRef colour) {
    const RECT all{0, 0, width_, height_};
    if (HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF)) {
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
}

DibImage DibCanvas::image() const {
    GdiFlush();  // GDI may batch drawing into the section
    auto picture = NewDibImage(width_, height_, 24);  // the size passed the limit in Create
    std::memcpy(picture->pixels.data(), bits_, picture->pixels.size());
    return std::move(*picture);
}

} // namespace lumox::image
