// The message as it travels after DATA, line by line: every line break (CR LF, a bare CR, a bare
// LF) sent as CR LF, the Bcc header of the top-level header block left out together with its
// continuation lines (the hidden recipients stay hidden; a "bcc:" line of the body is text and
// goes), and a line beginning with '.' sent with one more '.' in front.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumox::mail {

// Calls `line` with each transmitted line, CR LF included; false as soon as `line` is false.
bool ForEachDataLine(std::string_view message, const std::function<bool(std::string_view)>& line);

} // namespace lumox::mail
