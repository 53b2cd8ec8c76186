/*
 * Finds the speakers' mute switch through the Windows mixer API, then reads or sets it. Each
 * public function opens the mixer for its own duration and closes it on return, so between calls
 * only the MuteChange held by the caller survives. That value comes from muteSpeakers and goes to
 * restoreSpeakers later.
 */
#include "shell/mainframe/speaker_mute.h"

#include <windows.h>

#include <mmsystem.h>

namespace lumox::mainframe {
namespace {

// The mixer of device 0 with its speakers mute control, closed when the object goes.
class SpeakersMute {
public:
    // Goes from device to speakers line to mute control, each step needing the id from the one
    // before. A failed step leaves found_ false, which get and set check first; an opened mixer is
    // still closed by the destructor.
    SpeakersMute() {
        if (mixerOpen(&mixer_, 0, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) {
            mixer_ = nullptr;
            return;
        }
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
        if (mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer_), &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
            return;
        MIXERCONTROLA control{};
        control.cbStruct = sizeof control;
        MIXERLINECONTROLSA controls{};
        controls.cbStruct = sizeof controls;
        controls.dwLineID = line.dwLineID;
        controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof control;
        controls.pamxctrl = &control;
        if (mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer_), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
            return;
        controlId_ = control.dwControlID;
        found_ = true;
    }
    ~SpeakersMute() {
        if (mixer_) mixerClose(mixer_);
    }
    SpeakersMute(const SpeakersMute&) = delete;
    SpeakersMute& operator=(const SpeakersMute&) = delete;

    std::optional<bool> get() {
        MIXERCONTROLDETAILS_BOOLEAN value{};
        if (!found_ || !details(value, MIXER_GETCONTROLDETAILSF_VALUE, false)) return std::nullopt;
        return value.fValue != 0;
    }
    bool set(bool muted) {
        MIXERCONTROLDETAILS_BOOLEAN value{muted ? 1L : 0L};
        return found_ && details(value, MIXER_SETCONTROLDETAILSF_VALUE, true);
    }

private:
    bool details(MIXERCONTROLDETAILS_BOOLEAN& value, DWORD flags, bool write) {
        MIXERCONTROLDETAILS request{};
        request.cbStruct = sizeof request;
        request.dwControlID = controlId_;
        // One channel makes the mixer treat the whole line as a single value, so one boolean is
        // enough for stereo too.
        request.cChannels = 1;
        request.cbDetails = sizeof value;
        request.paDetails = &value;
        const auto object = reinterpret_cast<HMIXEROBJ>(mixer_);
        const MMRESULT result = write ? mixerSetControlDetails(object, &request, flags)
                                      : mixerGetControlDetailsA(object, &request, flags);
        return result == MMSYSERR_NOERROR;
    }

    HMIXER mixer_ = nullptr;
    DWORD controlId_ = 0;
    bool found_ = false;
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
