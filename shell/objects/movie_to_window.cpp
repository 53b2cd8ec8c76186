#include "shell/objects/movie_to_window.h"

#include <algorithm>
#include <cmath>

namespace lumox::objects {
namespace {

// Whole pixels; a value beyond any screen is held at a bound the integer can carry.
long long Trunc(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -1e15, 1e15)));
}

} // namespace

std::optional<WindowBox> MovieToWindow(const MovieBox& box, int scaleMode, int movieWidth, int movieHeight,
                                       int clientWidth, int clientHeight) {
    if (movieWidth <= 0 || movieHeight <= 0) return std::nullopt;
    const double mw = movieWidth, mh = movieHeight, cw = clientWidth, ch = clientHeight;
    double width = mw, height = mh, offX = 0, offY = 0;
    switch (scaleMode) {
    case 2:
        width = cw;
        height = ch;
        break;
    case 3:
        offX = static_cast<double>(Trunc((cw - mw) * 0.5));
        offY = static_cast<double>(Trunc((ch - mh) * 0.5));
        break;
    default: {
        const double s = scaleMode == 1 ? std::max(cw / mw, ch / mh) : std::min(cw / mw, ch / mh);
        width = static_cast<double>(Trunc(mw * s));
        height = static_cast<double>(Trunc(mh * s));
        offX = static_cast<double>(Trunc((cw - width) * 0.5));
        offY = static_cast<double>(Trunc((ch - height) * 0.5));
    }
    }
    const auto x = [&](double v) { return Trunc(width / mw * v) + static_cast<long long>(offX); };
    const auto y = [&](double v) { return Trunc(height / mh * v) + static_cast<long long>(offY); };
    return WindowBox{x(box.xMin), x(box.xMax), y(box.yMin), y(box.yMax)};
}

} // namespace lumox::objects
