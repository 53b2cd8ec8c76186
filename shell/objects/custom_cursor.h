// Application.cursor's state: the loaded custom cursor (shown by the movie control on every
// WM_SETCURSOR through the frame's customCursor slot) and the hidden cursor, whose display-counter
// steps are kept so that showing it again undoes exactly them.
#pragma once

#include <windows.h>

#include <string>

namespace lumox::objects {

// The custom cursor, or null for the control's own.
HCURSOR CustomCursor();

// "hide": the cursor hidden. Another text: the cursor file of that path (or `additionalPath`
// when that one cannot be loaded) as the custom cursor, the cursor shown. False when no file
// could be loaded (the custom cursor is then removed).
bool SetCustomCursor(const std::string& text, const std::string& additionalPath);
// Removes the custom cursor and shows the cursor again.
void ClearCustomCursor();

} // namespace lumox::objects
