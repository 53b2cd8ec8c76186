// FlashPlayer.getMovieInfo: the header of a movie file (plain or compressed, or the movie inside
// a projector file, read in place) as a script object of frameSize {xMin, xMax, yMin, yMax} in
// pixels, rate, frameCount, version and size; null for a missing file or no readable header.
#pragma once

#include "engine/value/value.h"

#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

Value MovieInfoValue(Engine& engine, const std::string& path);

} // namespace lumox::objects
