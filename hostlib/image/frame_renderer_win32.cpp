#include "hostlib/image/frame_renderer_win32.h"

#include "framework/flash/shockwave_flash.h"
#include "framework/window/frame_window.h"
#include "hostlib/image/dib_canvas_win32.h"
#include "hostlib/player/player_host.h"

namespace lumox::image {
namespace {

constexpr int kHiddenPosition = 2048;  // beyond the frame's client area: never seen
constexpr UINT kRendererControlId = framework::CShockwaveFlash::kControlId + 1;

// Destroys the control on every way out.
struct ControlGuard {
    framework::CShockwaveFlash& control;
    ~ControlGuard() { control.destroyControl(); }
};

} // namespace

std::optional<DibImage> RenderMovieFrame(PlayerHost& host, const std::wstring& movie, long frame,
                                         std::int64_t width, std::int64_t height) {
    const DWORD attributes = GetFileAttributesW(movie.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    // The canvas first: a size past the limit makes no control.
    const auto canvas = DibCanvas::Create(width, height);
    HWND parent = host.mainFrame().handle();
    if (!canvas || !parent) return std::nullopt;

    framework::CShockwaveFlash control;  // no event handlers: a captured movie reaches no script
    ControlGuard guard{control};
    const RECT place{kHiddenPosition, kHiddenPosition, kHiddenPosition + canvas->width(),
                     kHiddenPosition + canvas->height()};
    if (FAILED(control.create(parent, place, host.controlFile(), kRendererControlId))) return std::nullopt;
    if (FAILED(control.put_Movie(movie))) return std::nullopt;
    control.Stop();
    if (FAILED(control.GotoFrame(frame))) return std::nullopt;
    const RECT bounds{0, 0, canvas->width(), canvas->height()};
    if (FAILED(control.draw(canvas->dc(), bounds))) return std::nullopt;
    return canvas->image();
}

} // namespace lumox::image
