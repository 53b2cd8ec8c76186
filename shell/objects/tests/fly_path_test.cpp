// fly's corners and outside places, its defaults and clamping, and the slide's points.
#include "shell/objects/fly_path.h"

#include <gtest/gtest.h>

namespace lumox::objects {
namespace {

// A 200 × 100 window on a work area from (10, 20) to (1290, 1044).
constexpr WorkArea kArea{10, 20, 1290, 1044};
constexpr std::int64_t kWidth = 200, kHeight = 100;

struct FlyCase {
    std::optional<std::int64_t> corner, direction;
    SlidePoint corner_place, outside;
};

TEST(FlyPathTest, CornersAndOutsidePlaces) {
    const FlyCase cases[] = {
        {0, 0, {1090, 944}, {1290, 944}},
        {0, 1, {1090, 944}, {1090, 1044}},
        {0, 2, {1090, 944}, {1290, 1044}},
        {1, 0, {1090, 20}, {1290, 20}},
        {1, 1, {1090, 20}, {1090, -80}},
        {1, 2, {1090, 20}, {1290, -80}},
        {2, 0, {10, 20}, {-190, 20}},
        {2, 1, {10, 20}, {10, -80}},
        {2, 2, {10, 20}, {-190, -80}},
        {3, 0, {10, 944}, {-190, 944}},
        {3, 1, {10, 944}, {10, 1044}},
        {3, 2, {10, 944}, {-190, 1044}},
        // Clamped: a corner outside 0-3 is 3, a direction outside 0-2 is 2; missing ones are 0.
        {7, 9, {10, 944}, {-190, 1044}},
        {-1, -1, {10, 944}, {-190, 1044}},
        {std::nullopt, std::nullopt, {1090, 944}, {1290, 944}},
    };
    for (const FlyCase& c : cases) {
        const FlyRequest in = ClampFly(c.corner, c.direction, std::nullopt, std::nullopt);
        const FlyEnds ends = FlyEndpoints(in, kWidth, kHeight, kArea);
        EXPECT_EQ(ends.from, c.outside) << c.corner.value_or(-9) << "," << c.direction.value_or(-9);
        EXPECT_EQ(ends.to, c.corner_place) << c.corner.value_or(-9) << "," << c.direction.value_or(-9);
        FlyRequest out = in;
        out.flyIn = false;
        const FlyEnds back = FlyEndpoints(out, kWidth, kHeight, kArea);
        EXPECT_EQ(back.from, c.corner_place);
        EXPECT_EQ(back.to, c.outside);
    }
}

TEST(FlyPathTest, DefaultsAndDelay) {
    const FlyRequest defaults = ClampFly(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(defaults.flyIn);
    EXPECT_EQ(defaults.delay, 10);
    EXPECT_EQ(ClampFly(0, 0, false, -5).delay, 10);
    EXPECT_EQ(ClampFly(0, 0, false, 0).delay, 0);
    EXPECT_FALSE(ClampFly(0, 0, false, 3).flyIn);
}

TEST(FlyPathTest, SlidePoints) {
    struct SlideCase {
        SlidePoint from, to;
        std::vector<SlidePoint> steps;
    };
    const SlideCase cases[] = {
        {{5, 5}, {5, 5}, {}},
        {{0, 0}, {0, 3}, {{0, 1}, {0, 2}, {0, 3}}},
        {{0, 3}, {0, 0}, {{0, 2}, {0, 1}, {0, 0}}},
        // Right: acc grows by 2 a step, y = acc / 4 truncated.
        {{0, 0}, {4, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        // Right and up: acc = -3, -6, -9 over 3.
        {{0, 3}, {3, 0}, {{1, 2}, {2, 1}, {3, 0}}},
        // acc = -2, -4, -6 over 3: -2 / 3 and -4 / 3 truncate towards zero (0 and -1).
        {{0, 0}, {3, -2}, {{1, 0}, {2, -1}, {3, -2}}},
        // Left: acc grows by (y0 - y1) = -2, divided by (x1 - x0) = -3.
        {{3, 0}, {0, 2}, {{2, 0}, {1, 1}, {0, 2}}},
    };
    for (const SlideCase& c : cases) {
        const auto steps = SlideSteps(c.from, c.to);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], c.steps[i]) << i;
    }
    const auto long_slide = SlideSteps({0, 0}, {200, 100});
    ASSERT_EQ(long_slide.size(), 200u);
    EXPECT_EQ(long_slide[0], (SlidePoint{1, 0}));
    EXPECT_EQ(long_slide[1], (SlidePoint{2, 1}));
    EXPECT_EQ(long_slide[198], (SlidePoint{199, 99}));
    EXPECT_EQ(long_slide.back(), (SlidePoint{200, 100}));
}

} // namespace
} // namespace lumox::objects
