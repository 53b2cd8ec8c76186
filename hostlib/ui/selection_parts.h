// The result of a multiple-selection file dialogue: NUL-separated parts (the folder, then the
// file names; or a single full path) closed by a double NUL.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::ui {

// The parts, read within `buffer` only. A buffer without its closing double NUL was cut (Wine's
// dialogue fills the buffer to its end and reports success when the selection does not fit):
// none, so a cut name is never taken for a file.
std::optional<std::vector<std::string>> SelectionParts(std::string_view buffer);

} // namespace lumox::ui
