// The hyperlink control (window class "VEXURL"): one line of text, vertically centred on a
// transparent background, in its colour (the highlight colour while pressed), underlined while
// the mouse is over it; blue in the default GUI font until it is given its data. A left button
// release opens the target with the shell.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace lumox::options {

constexpr char kHyperlinkClass[] = "VEXURL";

// Registers the class with cursor 156 of `resources`; true when it is registered (now or before).
bool registerHyperlinkClass(HINSTANCE resources);

struct HyperlinkData {
    std::string target;
    COLORREF colour = RGB(0, 0, 255);
    std::optional<LOGFONTA> font;  // none: the default GUI font
};

void setHyperlinkData(HWND link, const HyperlinkData& data);
// The width of the control's text in its font, in pixels.
int hyperlinkTextWidth(HWND link);

} // namespace lumox::options
