// The system's font dialogue for screen fonts, with effects (colour, underline, strike-out).
#pragma once

#include "hostlib/ui/font_record.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace lumox::ui {

struct FontChoice {
    std::optional<FontRecord> chosen;  // none on cancel or failure
    std::uint32_t error = 0;           // CommDlgExtendedError; 0 on cancel
};

// Starts from `initial` converted for the screen (none: the dialogue starts empty). The chosen
// record keeps the dialogue's LOGFONTA, its colour as 0xRRGGBB and its point size in points.
FontChoice ChooseScreenFont(HWND owner, const FontRecord* initial);

} // namespace lumox::ui
