#include "shell/mainframe/speaker_mute.h"

#include "hostlib/media/mixer_controls.h"
#include "hostlib/media/mixer_walk.h"
#include "hostlib/media/winmm_mixer.h"

#include <memory>

namespace lumox::mainframe {
namespace {

// Mixer device 0 with its speakers' mute, found by the Sound class's own walk; the mixer is
// closed when the object goes.
class SpeakersMute {
public:
    SpeakersMute() : mixer_(media::WinmmMixer::open(0, nullptr)) {
        if (mixer_) records_[media::kMasterMute] = media::FindMixerRecord(*mixer_, media::kMasterMute);
    }

    std::optional<bool> get() const {
        if (!mixer_) return std::nullopt;
        return media::MixerControls(*mixer_, records_).mute(media::kMasterMute);
    }
    bool set(bool muted) const {
        return mixer_ && media::MixerControls(*mixer_, records_).setMute(media::kMasterMute, muted);
    }

private:
    std::unique_ptr<media::WinmmMixer> mixer_;
    media::MixerRecords records_{};
};

} // namespace

std::optional<bool> speakersMuted() { return SpeakersMute().get(); }

bool setSpeakersMuted(bool muted) { return SpeakersMute().set(muted); }

MuteChange muteSpeakers() {
    SpeakersMute mute;
    const std::optional<bool> before = mute.get();
    // An unreadable or already muted control gives changed = false, so exit leaves a mute the user
    // had set. From unmuted, the result is {true, false}, and restoring sets the mute back to
    // false.
    if (!before || *before) return {};
    return mute.set(true) ? MuteChange{true, *before} : MuteChange{};
}

void restoreSpeakers(const MuteChange& change) {
    if (change.changed) setSpeakersMuted(change.savedMute);
}

} // namespace lumox::mainframe
