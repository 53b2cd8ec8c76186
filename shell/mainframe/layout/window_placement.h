// Size and position of the frame from the settings' windowSize and position fields.
#pragma once

#include "shell/mainframe/layout/geometry.h"

#include <cstdint>

namespace lumox::mainframe {

struct PlacementSettings {
    std::uint32_t windowSize = 0; // 0 movie, 1 full screen, 2 maximized, 3 pixels, 4 percent
    std::uint16_t width = 0, height = 0;
    std::uint32_t position = 0;   // 0..8 screen places, 9 pixels, 10 percent
    std::uint16_t x = 0, y = 0;
};

struct PlacementState {
    Size screen;   // the display's full resolution
    Box window;    // the frame's current rectangle
    Size client;   // its current client size
    Size movie;    // 0 when unknown
};

struct Placement {
    enum class Show { Normal, Maximized };
    bool move = false;      // move the window to `rect`
    bool redraw = true;     // repaint while moving
    Box rect;
    Show show = Show::Normal;
    bool operator==(const Placement&) const = default;
};

Placement computePlacement(const PlacementSettings& settings, const PlacementState& state);

} // namespace lumox::mainframe
