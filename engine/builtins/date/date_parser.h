// The date-text parser behind new Date(text) and Date.parse. It reads ANSI text left to right:
// numbers, month, day and zone names, "am"/"pm", signed zone offsets and comments in
// parentheses, e.g. "Mon, 25 Dec 1995 13:30:00 GMT", "12/25/1995 10:30 pm", "Dec 25 1995
// 13:30 GMT+0100 (CET)". Year, month and day must be present; a text without a zone is local.
#pragma once

#include <optional>
#include <string_view>

namespace lumox::date {

// Nothing when the text does not parse. Otherwise the time value the text names, not yet
// clipped: it may lie outside TimeClip's range (or be NaN) when the fields are huge.
// tza is the engine's time-zone adjustment, used when the text names no zone.
std::optional<double> ParseDateText(std::string_view ansiText, double tza);

} // namespace lumox::date
