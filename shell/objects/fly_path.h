// Window slides, portable: where `fly` starts and ends (a corner of the work area and a place
// outside it) and the points a slide passes through, one pixel per step.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace lumox::objects {

struct SlidePoint {
    std::int64_t x = 0, y = 0;
    bool operator==(const SlidePoint&) const = default;
};

struct WorkArea {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// fly's arguments after the defaults (0, 0, true, 10) and the clamping: a corner outside 0-3
// becomes 3, a direction outside 0-2 becomes 2, a negative delay becomes 10.
struct FlyRequest {
    std::int64_t corner = 0;     // 0 bottom right, 1 top right, 2 top left, 3 bottom left
    std::int64_t direction = 0;  // 0 sideways, 1 up or down, 2 diagonally
    bool flyIn = true;
    std::int64_t delay = 10;
};
FlyRequest ClampFly(std::optional<std::int64_t> corner, std::optional<std::int64_t> direction,
                    std::optional<bool> flyIn, std::optional<std::int64_t> delay);

struct FlyEnds {
    SlidePoint from, to;
};
// The corner position and the outside position of a window of width × height: flying in goes
// from outside to the corner, flying out the other way.
FlyEnds FlyEndpoints(const FlyRequest& request, std::int64_t width, std::int64_t height, const WorkArea& area);

// Every position after the start of a slide from `from` to `to`, the last being `to`; empty when
// the points are equal. Vertical slides move one pixel a step; others one pixel sideways a step
// with y = from.y + acc / (to.x - from.x), acc growing by (to.y - from.y) when moving right and
// (from.y - to.y) when moving left, the division truncating towards zero.
std::vector<SlidePoint> SlideSteps(SlidePoint from, SlidePoint to);

} // namespace lumox::objects
