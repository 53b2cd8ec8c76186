// The 16 x 16 icon of a menu command, and the 32-bit bitmap a menu item shows it as.
#pragma once

#include "framework/handles/unique_handle.h"

#include <string>

namespace lumox::ui {

struct MenuIcon {
    framework::UniqueIcon icon;
    framework::UniqueBitmap bitmap;  // premultiplied 32-bit, for MIIM_BITMAP
};

// The icon file at `path`, a relative one taken from the program file's folder (LoadImageA alone
// would take it from the current folder). Empty when the file is missing or not an icon.
MenuIcon LoadMenuIcon(const std::string& path);

} // namespace lumox::ui
