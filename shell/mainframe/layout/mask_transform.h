// The transform that maps a mask's movie pixels onto the frame window, by the control's scale
// mode: scale factors in floating point, offsets (centring plus the control's position inside
// the frame window) truncated to integers.
#pragma once

#include "shell/mainframe/layout/geometry.h"

namespace lumox::mainframe {

// The control's ScaleMode values.
enum ControlScaleMode { kShowAll = 0, kNoBorder = 1, kExactFit = 2, kNoScale = 3 };

struct MaskTransform {
    double scaleX = 1, scaleY = 1;
    int offsetX = 0, offsetY = 0;
    bool operator==(const MaskTransform&) const = default;
};

// With an unknown (0) movie or client size, or an unknown scale mode, there is nothing to
// scale by: the mask is only moved to the control's position.
MaskTransform computeMaskTransform(int scaleMode, Size movie, Size client, Point controlPosition);

} // namespace lumox::mainframe
