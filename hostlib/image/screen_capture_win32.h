// Captures of what is on the screen and of the running movie as 24-bit images: one helper for
// every place that takes a picture of the screen or of a control's view.
#pragma once

#include "hostlib/image/dib_image.h"

#include <windows.h>

#include <optional>

namespace lumox::framework {
class ActiveXControl;
}

namespace lumox::image {

// The screen within `rect` (BitBlt SRCCOPY from the screen DC); an empty rectangle is the whole
// screen (HORZRES × VERTRES). Parts beyond the screen read black. None when the size passes
// the pixel limit or GDI fails.
std::optional<DibImage> CaptureScreen(const RECT& rect);

// The control's content (IViewObject::Draw) as laid out in its window's client area, within
// `rect` of that area; an empty rectangle is the whole client area. None without a window,
// for a size past the limit, or when the control does not draw.
std::optional<DibImage> CaptureControlView(framework::ActiveXControl& control, HWND window, const RECT& rect);

} // namespace lumox::image
