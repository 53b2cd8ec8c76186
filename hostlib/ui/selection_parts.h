// The result of a multiple-selection file dialogue: NUL-separated parts (the folder, then the
// file names; or a single full path) closed by a double NUL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::ui {

// The parts, read within `buffer` only: a buffer without its closing double NUL ends at its
// size, and empty parts are never produced.
std::vector<std::string> SelectionParts(std::string_view buffer);

} // namespace lumox::ui
