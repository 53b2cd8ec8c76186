// One frame of a movie file as a 24-bit image, drawn by a hidden movie control of its own: the
// capture of a frame for scripts and the printing of a frame both go through here.
#pragma once

#include "hostlib/image/dib_image.h"

#include <optional>
#include <string>

namespace lumox {
class PlayerHost;
}

namespace lumox::image {

// A control made like the host's (from its control file, else by class id) as a child of the
// main frame at (2048, 2048), width × height: the movie loaded, stopped, sent to `frame` and
// drawn. Its events go nowhere. The control is destroyed on every path. None for a missing
// file, a size below 1 or past the pixel limit, or a control that cannot be made, load or draw.
std::optional<DibImage> RenderMovieFrame(PlayerHost& host, const std::wstring& movie, long frame,
                                         std::int64_t width, std::int64_t height);

} // namespace lumox::image
