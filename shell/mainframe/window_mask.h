// A window mask file made the frame's window region, mapped from movie pixels onto the window.
#pragma once

#include "shell/mainframe/layout/geometry.h"

#include <windows.h>

#include <string>

namespace lumox::mainframe {

struct MaskPlacement {
    int scaleMode = 0;     // the control's ScaleMode
    Size movie;            // 0 when unknown
    Size client;           // the control's client size
    Point controlPosition; // the control's place inside the frame window
};

// The region of a mask file through `transform` (null: none); null when the file is missing,
// unreadable or malformed. The caller owns the region.
HRGN maskFileRegion(const std::string& maskPath, const XFORM* transform);

// Sets the region (and repaints); a missing, unreadable or malformed mask leaves the window
// without a region. True when a mask region was set.
bool setWindowMask(HWND frame, const std::string& maskPath, const MaskPlacement& where);

} // namespace lumox::mainframe
