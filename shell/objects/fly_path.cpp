#include "shell/objects/fly_path.h"

namespace lumox::objects {

FlyRequest ClampFly(std::optional<std::int64_t> corner, std::optional<std::int64_t> direction,
                    std::optional<bool> flyIn, std::optional<std::int64_t> delay) {
    FlyRequest request;
    request.corner = corner.value_or(0);
    if (request.corner < 0 || request.corner > 3) request.corner = 3;
    request.direction = direction.value_or(0);
    if (request.direction < 0 || request.direction > 2) request.direction = 2;
    request.flyIn = flyIn.value_or(true);
    request.delay = delay.value_or(10);
    if (request.delay < 0) request.delay = 10;
    return request;
}

FlyEnds FlyEndpoints(const FlyRequest& request, std::int64_t w, std::int64_t h, const WorkArea& a) {
    // Per corner: the corner position, then the outside ones for directions 0, 1, 2.
    const SlidePoint table[4][4] = {
        {{a.right - w, a.bottom - h}, {a.right, a.bottom - h}, {a.right - w, a.bottom}, {a.right, a.bottom}},
        {{a.right - w, a.top}, {a.right, a.top}, {a.right - w, a.top - h}, {a.right, a.top - h}},
        {{a.left, a.top}, {a.left - w, a.top}, {a.left, a.top - h}, {a.left - w, a.top - h}},
        {{a.left, a.bottom - h}, {a.left - w, a.bottom - h}, {a.left, a.bottom}, {a.left - w, a.bottom}},
    };
    const SlidePoint corner = table[request.corner][0];
    const SlidePoint outside = table[request.corner][1 + request.direction];
    return request.flyIn ? FlyEnds{outside, corner} : FlyEnds{corner, outside};
}

std::vector<SlidePoint> SlideSteps(SlidePoint from, SlidePoint to) {
    std::vector<SlidePoint> steps;
    if (from == to) return steps;
    if (from.x == to.x) {
        const std::int64_t step = to.y > from.y ? 1 : -1;
        for (std::int64_t y = from.y + step; y != to.y + step; y += step) steps.push_back({from.x, y});
        return steps;
    }
    const bool right = to.x > from.x;
    const std::int64_t step = right ? 1 : -1;
    const std::int64_t growth = right ? to.y - from.y : from.y - to.y;
    std::int64_t acc = 0;
    for (std::int64_t x = from.x + step; x != to.x + step; x += step) {
        acc += growth;
        steps.push_back({x, from.y + acc / (to.x - from.x)});
    }
    return steps;
}

} // namespace lumox::objects
