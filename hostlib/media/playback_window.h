// The playback window of an MCI player: a hidden child of the main view that receives the
// player's MCI notifications and, for a video device, shows the picture.
#pragma once

#include <windows.h>

namespace lumox::media {

class MciPlayer;

// Registers the window class once for the process.
void RegisterPlaybackWindowClass();

// A hidden child of `parent`; null without a parent or when it cannot be made.
HWND CreatePlaybackWindow(HWND parent);

// Ties the window to its player (user data) once the player exists.
void AttachPlaybackWindow(HWND window, MciPlayer* player);

} // namespace lumox::media
