// Plain sizes, points and rectangles of the layout computations (no system types).
#pragma once

namespace lumox::mainframe {

struct Size {
    int width = 0, height = 0;
    bool positive() const { return width > 0 && height > 0; }
    bool operator==(const Size&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Left, top, width and height.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

} // namespace lumox::mainframe
