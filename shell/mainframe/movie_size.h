// The frame size of a movie file from its header, and telling URLs from local paths.
#pragma once

#include "shell/mainframe/layout/geometry.h"

#include <string>

namespace lumox::mainframe {

// A location with a scheme ("http://...", "file://..."): handed to the control unread.
bool isUrl(const std::string& location);

// The frame size in pixels; 0 x 0 when the file cannot be read or is no movie.
Size readMovieSize(const std::string& path);

} // namespace lumox::mainframe
