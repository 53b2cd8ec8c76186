// The speakers' mute control: the mute control of the speakers destination line of the first
// mixer device. Muted at start-up when the settings ask for it, restored at exit.
#pragma once

#include <optional>

namespace lumox::mainframe {

// The mute state now; none when there is no such control (no device, no speakers line).
std::optional<bool> speakersMuted();
bool setSpeakersMuted(bool muted);

// What start-up changed, so that exit can put it back.
struct MuteChange {
    bool changed = false;
    bool savedMute = false;
};

// Mutes the speakers; without a mixer nothing changes and start-up goes on.
MuteChange muteSpeakers();
void restoreSpeakers(const MuteChange& change);

} // namespace lumox::mainframe
