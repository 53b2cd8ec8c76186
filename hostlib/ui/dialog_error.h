// The error text of a failing common dialogue. The system has no message texts for
// CommDlgExtendedError codes, so the text is the code's name and value.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::ui {

// "FNERR_BUFFERTOOSMALL (0x3003)"; an unknown code gives "Common dialog error (0x...)", and 0
// (the user cancelled) gives empty text.
std::string CommonDialogErrorText(std::uint32_t code);

} // namespace lumox::ui
