// Keeping the client area's aspect ratio when a user move or resize ends.
#pragma once

#include "shell/mainframe/layout/geometry.h"

#include <optional>

namespace lumox::mainframe {

// client width / client height, or 0 when either is not positive (nothing to keep).
double measureAspectRatio(Size client);

// The new window size: when the width is the one the resize started with, the width follows the
// height, otherwise the height follows the width. None when there is no ratio to keep.
std::optional<Size> keepAspectRatio(Size startWindow, Size window, Size client, double ratio);

} // namespace lumox::mainframe
