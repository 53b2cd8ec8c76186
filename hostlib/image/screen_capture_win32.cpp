/*
 * Copies part of the screen, or lets a control draw itself, into an off-screen canvas and returns
 * the canvas's image. Both functions read an empty rectangle as the whole area. Both widen the
 * edges to 64 bits before subtracting, so extreme coordinates cannot overflow, and leave it to the
 * canvas to refuse a size.
 */
#include "hostlib/image/screen_capture_win32.h"

#include "framework/activex/activex_control.h"
#include "hostlib/image/dib_canvas_win32.h"

namespace lumox::image {

std::optional<DibImage> CaptureScreen(const RECT& asked) {
    HDC screen = GetDC(nullptr);
    if (!screen) return std::nullopt;
    RECT rect = asked;
    if (IsRectEmpty(&rect)) rect = RECT{0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
    std::optional<DibImage> picture;
    const auto canvas = DibCanvas::Create(std::int64_t{rect.right} - rect.left, std::int64_t{rect.bottom} - rect.top);
    if (canvas && BitBlt(canvas->dc(), 0, 0, canvas->width(), canvas->height(), screen, rect.left, rect.top, SRCCOPY))
        picture = canvas->image();
    ReleaseDC(nullptr, screen);
    return picture;
}

std::optional<DibImage> CaptureControlView(framework::ActiveXControl& control, HWND window, const RECT& asked) {
    RECT client{};
    if (!window || !GetClientRect(window, &client)) return std::nullopt;
    const RECT rect = IsRectEmpty(&asked) ? client : asked;
    const auto canvas = DibCanvas::Create(std::int64_t{rect.right} - rect.left, std::int64_t{rect.bottom} - rect.top);
    if (!canvas) return std::nullopt;
    // The content laid out over the whole client area, shifted so that `rect` lands at (0, 0).
    const RECT bounds{client.left - rect.left, client.top - rect.top, client.right - rect.left, client.bottom - rect.top};
    // For a rectangle (10, 10)–(30, 20) of a 300 × 200 client area the bounds are (-10, -10)–(290,
    // 190), and the 20 × 10 canvas clips the rest.
    if (FAILED(control.draw(canvas->dc(), bounds))) return std::nullopt;
    return canvas->image();
}

} // namespace lumox::image
