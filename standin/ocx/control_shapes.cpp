// The scenario's shapes (rectangles of movie pixels in a colour, possibly half transparent),
// painted over the background and mapped to the window by the scale mode exactly as the player
// maps its mask files; and the snap step, which holds the timeline while a test takes a
// screenshot.
#include "standin/ocx/control.h"

#include "shell/mainframe/layout/mask_transform.h"
#include "standin/ocx/module.h"
#include "standin/ocx/text.h"

#include <algorithm>
#include <cmath>

namespace lumox::standin {
namespace {

constexpr DISPID kScaleModeId = 120;

// Blends `colour` at `alpha` over what `dc` holds in `area`: colour * a + below * (1 - a).
void blendRect(HDC dc, const RECT& area, COLORREF colour, int alpha) {
    if (alpha >= 255) {
        if (HBRUSH brush = CreateSolidBrush(colour)) {
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        }
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HBITMAP pixel = source ? CreateCompatibleBitmap(dc, 1, 1) : nullptr;
    if (pixel) {
        HGDIOBJ previous = SelectObject(source, pixel);
        SetPixel(source, 0, 0, colour);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        AlphaBlend(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0, 1, 1, blend);
        SelectObject(source, previous);
        DeleteObject(pixel);
    }
    if (source)
        DeleteDC(source);
}

} // namespace

void StandinControl::paintShapes(HDC dc, const RECT& rect) const {
    const auto& shapes = player_.shapes();
    const swf::Movie* movie = player_.movie();
    if (shapes.empty() || !movie)
        return;
    const auto stored = stored_.find(kScaleModeId);
    const int scaleMode = stored == stored_.end() ? mainframe::kShowAll : static_cast<int>(stored->second.number);
    const mainframe::MaskTransform t = mainframe::computeMaskTransform(
        scaleMode, {movie->header.widthPixels, movie->header.heightPixels},
        {rect.right - rect.left, rect.bottom - rect.top}, {rect.left, rect.top});
    for (const auto& shape : shapes) {
        const RECT area{t.offsetX + static_cast<LONG>(std::lround(shape.x * t.scaleX)),
                        t.offsetY + static_cast<LONG>(std::lround(shape.y * t.scaleY)),
                        t.offsetX + static_cast<LONG>(std::lround((shape.x + shape.width) * t.scaleX)),
                        t.offsetY + static_cast<LONG>(std::lround((shape.y + shape.height) * t.scaleY))};
        blendRect(dc, area, RGB((shape.rgb >> 16) & 0xFF, (shape.rgb >> 8) & 0xFF, shape.rgb & 0xFF), shape.alpha);
    }
}

void StandinControl::paintFrameMark(HDC dc, const RECT& rect) const {
    if (!player_.movie() || player_.totalFrames() < 2)
        return;
    const LONG length = static_cast<LONG>(player_.currentFrame() + 1) * kFrameMarkStep;
    const RECT bar{rect.left, rect.bottom - kFrameMarkHeight, std::min(rect.right, rect.left + length), rect.bottom};
    blendRect(dc, bar, backgroundColour() ^ 0xFFFFFF, 255);
}

void StandinControl::snap(const std::string& name, std::uint32_t milliseconds) {
    const std::wstring log = EnvironmentText(L"LUMOX_STANDIN_LOG");
    if (log.empty())
        return;
    const std::wstring done = log + L"." + WideFromUtf8(name) + L".done";
    // Paints and other messages go on while the timeline holds, so the screenshot shows the frame.
    const DWORD start = GetTickCount();
    while (GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam)); // the container's loop ends it
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

} // namespace lumox::standin
