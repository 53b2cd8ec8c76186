// The Sound class: the first audio mixer's volumes, mute switches and recording selection, with
// change notifications from the main frame (win32).
#pragma once

namespace lumox {

struct Engine;

// Binds Sound and its playback and recording objects (the globals _SOund_Playback_ and
// _SOund_Recording_).
void RegisterSoundClasses(Engine& engine);

} // namespace lumox
