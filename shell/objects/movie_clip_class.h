// The script class MovieClip: a dotted path of bound movie variables. Reading NAME on a clip of
// PATH looks up "PATH.NAME" among the bound names (a value, or a clip for a longer prefix);
// writing stores into a bound "PATH.NAME", anything else is the engine's ordinary handling.
// Clips are made only by reads on FlashPlayer and on other clips.
#pragma once

#include "engine/value/value.h"

#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterMovieClipClass(Engine& engine);

// A clip for the path; null when the class is not there.
Value NewMovieClip(Engine& engine, const std::u16string& path);

} // namespace lumox::objects
