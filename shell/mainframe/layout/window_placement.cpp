/*
 * Turns the placement settings and the current window, client, movie and screen sizes into one
 * rectangle plus flags for moving, repainting and maximizing. The size is worked out first because
 * centred and right- or bottom-aligned positions depend on it. computePlacement then lets
 * windowSize overrule the result: full screen replaces the rectangle, and an unknown value leaves
 * the window where it is.
 */
#include "shell/mainframe/layout/window_placement.h"

#include <cstdint>

namespace lumox::mainframe {
namespace {

Size windowSizeFor(const PlacementSettings& settings, const PlacementState& state) {
    const Size current{state.window.width, state.window.height};
    switch (settings.windowSize) {
    case 0:
    case 2:
        if (!state.movie.positive()) return current;
        // Window minus client is the space the border and caption take. A 816x639 window with an
        // 800x600 client and a 640x480 movie becomes 656x519.
        return {state.window.width - state.client.width + state.movie.width,
                state.window.height - state.client.height + state.movie.height};
    case 3:
        return {settings.width, settings.height};
    case 4: {
        // The height field holds the percentage for both axes and width is not read: 80 on a
        // 1920x1080 screen gives 1536x864. The product is formed in 64 bits so that it cannot
        // overflow before the division.
        const std::int64_t percent = settings.height;
        return {static_cast<int>(percent * state.screen.width / 100),
                static_cast<int>(percent * state.screen.height / 100)};
    }
    default:
        return current;
    }
}

// False when the position value keeps the current rectangle.
bool positionFor(const PlacementSettings& settings, const PlacementState& state, Size size, Point& at) {
    const int W = state.screen.width, H = state.screen.height;
    const int w = size.width, h = size.height;
    switch (settings.position) {
    case 0: at = {0, 0}; return true;
    // A window larger than the screen gets a negative coordinate here, so it overhangs both sides
    // equally.
    case 1: at = {(W - w) / 2, 0}; return true;
    case 2: at = {W - w, 0}; return true;
    case 3: at = {0, (H - h) / 2}; return true;
    case 4: at = {(W - w) / 2, (H - h) / 2}; return true;
    case 5: at = {W - w, (H - h) / 2}; return true;
    case 6: at = {0, H - h}; return true;
    case 7: at = {(W - w) / 2, H - h}; return true;
    case 8: at = {W - w, H - h}; return true;
    case 9: at = {settings.x, settings.y}; return true; // unsigned 16-bit values
    case 10:
        // The percentage places the top-left corner; the window's size is not taken into account.
        at = {static_cast<int>(std::int64_t{settings.x} * W / 100),
              static_cast<int>(std::int64_t{settings.y} * H / 100)};
        return true;
    default:
        return false;
    }
}

} // namespace

Placement computePlacement(const PlacementSettings& settings, const PlacementState& state) {
    Placement placement;
    const Size size = windowSizeFor(settings, state);
    Point at;
    placement.rect = positionFor(settings, state, size, at) ? Box{at.x, at.y, size.width, size.height}
                                                            : state.window;
    switch (settings.windowSize) {
    case 1:
        placement.move = true;
        placement.rect = {0, 0, state.screen.width, state.screen.height};
        break;
    case 2:
        // The movie-sized rectangle is still applied before maximizing, without a repaint, since
        // the maximized window replaces it at once.
        placement.move = true;
        placement.redraw = false;
        placement.show = Placement::Show::Maximized;
        break;
    case 0:
    case 3:
    case 4:
        placement.move = true;
        break;
    default:
        placement.rect = state.window;
        break;
    }
    return placement;
}

} // namespace lumox::mainframe
