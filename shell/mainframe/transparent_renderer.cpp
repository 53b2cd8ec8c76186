#include "shell/mainframe/transparent_renderer.h"

#include <cstring>

namespace lumox::mainframe {
namespace {

constexpr DWORD kUlwAlpha = 0x2;       // ULW_ALPHA
constexpr DWORD kExLayered = 0x80000;  // WS_EX_LAYERED

HBITMAP makeTopDownBitmap(HDC dc, SIZE size, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* raw = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(raw);
    return bitmap;
}

} // namespace

TransparentRenderer::Canvas::~Canvas() {
    if (dc && previous) SelectObject(dc.get(), previous);
}

TransparentRenderer::TransparentRenderer(framework::CShockwaveFlash& control, HWND frame)
    : control_(control), frame_(frame) {
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
        updateLayeredWindow_ = reinterpret_cast<UpdateLayeredWindowFunction>(
            reinterpret_cast<void*>(GetProcAddress(user32, "UpdateLayeredWindow")));
}

TransparentRenderer::~TransparentRenderer() {
    if (alphaDc_ && alphaPrevious_) SelectObject(alphaDc_.get(), alphaPrevious_);
}

bool TransparentRenderer::makeCanvas(Canvas& canvas) {
    if (canvas.dc && canvas.previous) SelectObject(canvas.dc.get(), canvas.previous);
    canvas.previous = nullptr;
    canvas.bitmap.reset(makeTopDownBitmap(nullptr, size_, &canvas.pixels));
    if (!canvas.dc) canvas.dc.reset(CreateCompatibleDC(nullptr));
    if (!canvas.bitmap || !canvas.dc) return false;
    canvas.previous = SelectObject(canvas.dc.get(), canvas.bitmap.get());
    return true;
}

bool TransparentRenderer::ensureCanvases() {
    RECT client;
    GetClientRect(control_.handle(), &client);
    const SIZE wanted{client.right - client.left, client.bottom - client.top};
    if (wanted.cx <= 0 || wanted.cy <= 0) return false;
    if (wanted.cx == size_.cx && wanted.cy == size_.cy && onBlack_.pixels && onWhite_.pixels && alphaPixels_)
        return true;
    size_ = wanted;
    if (!makeCanvas(onBlack_) || !makeCanvas(onWhite_)) {
        size_ = {};
        return false;
    }
    if (alphaDc_ && alphaPrevious_) SelectObject(alphaDc_.get(), alphaPrevious_);
    alphaPrevious_ = nullptr;
    alphaBitmap_.reset(makeTopDownBitmap(nullptr, size_, &alphaPixels_));
    if (!alphaDc_) alphaDc_.reset(CreateCompatibleDC(nullptr));
    if (!alphaBitmap_ || !alphaDc_) {
        size_ = {};
        return false;
    }
    alphaPrevious_ = SelectObject(alphaDc_.get(), alphaBitmap_.get());
    return true;
}

std::span<std::uint32_t> TransparentRenderer::pixels(const Canvas& canvas) const {
    return {canvas.pixels, static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy)};
}

void TransparentRenderer::paintLayered() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control_.handle(), &ps);
    const bool anything = !IsRectEmpty(&ps.rcPaint);
    if (dc) EndPaint(control_.handle(), &ps);
    if (!anything) return;
    // The whole image is pushed in any case; and the update rectangle of a child of a layered
    // window is not what the control invalidated (Wine 8 gives 1x1 for a whole-window
    // invalidation), so the layered path draws the whole client area.
    RECT client;
    GetClientRect(control_.handle(), &client);
    render(client);
}

void TransparentRenderer::drawOn(Canvas& canvas, long background, const RECT& rect) {
    control_.put_BackgroundColor(background);
    const int saved = SaveDC(canvas.dc.get());
    IntersectClipRect(canvas.dc.get(), rect.left, rect.top, rect.right, rect.bottom);
    const RECT bounds{0, 0, size_.cx, size_.cy};
    control_.draw(canvas.dc.get(), bounds);
    RestoreDC(canvas.dc.get(), saved);
    GdiFlush();
}

void TransparentRenderer::render(const RECT& rect) {
    if (!ensureCanvases()) return;

    const auto saved = control_.get_BackgroundColor();
    drawOn(onBlack_, 0x000000, rect);
    drawOn(onWhite_, 0xFFFFFF, rect);
    if (saved.ok()) control_.put_BackgroundColor(saved.value);
    // Each write above made the control invalidate itself; what it drew is already in the
    // bitmaps, so those paints are dropped instead of starting the next round.
    ValidateRect(control_.handle(), nullptr);

    if (layered())
        pushLayered();
    else
        applyRegion();
}

void TransparentRenderer::pushLayered() {
    const LONG_PTR exStyle = GetWindowLongPtrW(frame_, GWL_EXSTYLE);
    if (!(exStyle & kExLayered)) {
        SetWindowRgn(frame_, nullptr, TRUE);
        SetWindowLongPtrW(frame_, GWL_EXSTYLE, exStyle | kExLayered);
    }
    const std::size_t count = static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy);
    std::memcpy(alphaPixels_, onBlack_.pixels, count * sizeof(std::uint32_t));
    applyAlpha({alphaPixels_, count}, pixels(onWhite_));
    GdiFlush();

    // At the frame's place; the image is the control's client area, which is the whole window
    // for the borderless windows transparency is meant for.
    RECT window;
    GetWindowRect(frame_, &window);
    POINT position{window.left, window.top};
    SIZE size = size_;
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    HDC screen = GetDC(nullptr);
    updateLayeredWindow_(frame_, screen, &position, &size, alphaDc_.get(), &source, 0, &blend, kUlwAlpha);
    ReleaseDC(nullptr, screen);
}

void TransparentRenderer::applyRegion() {
    // Switched over from per-pixel alpha: a layered window would show the last pushed image.
    const LONG_PTR exStyle = GetWindowLongPtrW(frame_, GWL_EXSTYLE);
    if (exStyle & kExLayered) {
        SetWindowLongPtrW(frame_, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(kExLayered));
        appliedRegion_.clear();
    }
    visibleRuns(pixels(onBlack_), pixels(onWhite_), size_.cx, size_.cy, runs_);
    // RGNDATA: the header, then the rectangles, offset by the control's place in the frame.
    RECT window, control;
    GetWindowRect(frame_, &window);
    GetWindowRect(control_.handle(), &control);
    const int dx = control.left - window.left, dy = control.top - window.top;
    regionData_.assign(sizeof(RGNDATAHEADER) + runs_.size() * sizeof(RECT), 0);
    auto* data = reinterpret_cast<RGNDATA*>(regionData_.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(runs_.size());
    data->rdh.nRgnSize = static_cast<DWORD>(runs_.size() * sizeof(RECT));
    data->rdh.rcBound = {dx, dy, dx + size_.cx, dy + size_.cy};
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (std::size_t i = 0; i < runs_.size(); ++i)
        rects[i] = {runs_[i].left + dx, runs_[i].top + dy, runs_[i].right + dx, runs_[i].bottom + dy};
    // The same region again is not set: setting a region repaints, and that would start the
    // next round of drawing.
    if (regionData_ == appliedRegion_) return;
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(regionData_.size()), data);
    // A picture with nothing visible still gets a region (of nothing).
    if (!region) region = CreateRectRgn(0, 0, 0, 0);
    if (region && !SetWindowRgn(frame_, region, FALSE)) DeleteObject(region);
    appliedRegion_ = regionData_;
}

void TransparentRenderer::leave(const RECT& saved) {
    const LONG_PTR exStyle = GetWindowLongPtrW(frame_, GWL_EXSTYLE);
    if (exStyle & kExLayered) SetWindowLongPtrW(frame_, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(kExLayered));
    SetWindowRgn(frame_, nullptr, TRUE);
    appliedRegion_.clear();
    RECT now;
    GetWindowRect(frame_, &now);
    if (!EqualRect(&now, &saved))
        SetWindowPos(frame_, nullptr, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(frame_, nullptr, TRUE);
}

} // namespace lumox::mainframe
