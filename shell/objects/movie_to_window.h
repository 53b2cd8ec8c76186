// Movie coordinates (pixels of the movie's frame) to the control's client pixels, by the
// control's scale mode: 0 show all, 1 no border, 2 exact fit, 3 no scale; the scaled movie is
// centred. Any other mode is taken as show all, which is the control's default.
#pragma once

#include <optional>

namespace lumox::objects {

struct MovieBox {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct WindowBox {
    long long left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const WindowBox&) const = default;
};

// None without a movie size.
std::optional<WindowBox> MovieToWindow(const MovieBox& box, int scaleMode, int movieWidth, int movieHeight,
                                       int clientWidth, int clientHeight);

} // namespace lumox::objects
