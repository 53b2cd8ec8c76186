/*
 * Starts from the control's position at scale 1 and refines that by scale mode from the
 * client-to-movie ratios; each early return hands back the fields set so far.
 */
#include "shell/mainframe/layout/mask_transform.h"

#include <algorithm>

namespace lumox::mainframe {

MaskTransform computeMaskTransform(int scaleMode, Size movie, Size client, Point controlPosition) {
    MaskTransform t;
    t.offsetX = controlPosition.x;
    t.offsetY = controlPosition.y;
    if (!movie.positive() || !client.positive()) return t;

    const double rx = static_cast<double>(client.width) / movie.width;
    const double ry = static_cast<double>(client.height) / movie.height;
    switch (scaleMode) {
    case kShowAll:
    case kNoBorder:
        // For a 400x300 movie in an 800x450 client the ratios are 2 and 1.5: show-all takes 1.5
        // and leaves margins at the sides, no-border takes 2 and overflows top and bottom.
        t.scaleX = t.scaleY = scaleMode == kShowAll ? std::min(rx, ry) : std::max(rx, ry);
        break;
    case kExactFit:
        t.scaleX = rx;
        t.scaleY = ry;
        return t;
    case kNoScale:
        break;
    default:
        return t;
    }
    // Centred: truncated toward zero, also when the scaled movie is larger than the client.
    t.offsetX += static_cast<int>((client.width - movie.width * t.scaleX) / 2);
    t.offsetY += static_cast<int>((client.height - movie.height * t.scaleY) / 2);
    return t;
}

} // namespace lumox::mainframe
