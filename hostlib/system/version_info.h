// A file's version resource as a script object: the fixed part's two version numbers, then the
// first translation and the string values under it. Version resources come from files anyone can
// make, so every value is read within the length the system reports and within the block.
#pragma once

#include "engine/value/value.h"

#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::system {

// The object; null when the file has no version resource or cannot be read.
Value FileVersionInfo(Engine& engine, const std::string& path);

} // namespace lumox::system
