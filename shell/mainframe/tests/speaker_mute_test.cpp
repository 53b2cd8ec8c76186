// The speakers' mute against a real audio server (run by with-pulseaudio.sh): the player mutes
// and restores, the state is read back through the mixer API on its own path, and a tone this
// process plays is heard at the server's sink only while unmuted. Wine keeps the mute per
// process, so every check is made in this process.
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/player_window.h"
#include "shell/mainframe/speaker_mute.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumox::mainframe {
namespace {

// The mute of mixer device 0's speakers line, found by walking every control of the line and
// read by device id (no open mixer handle), so that it does not share the player's path.
std::optional<bool> mixerZeroSpeakersMute() {
    const auto device = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(0));
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return std::nullopt;
    for (DWORD destination = 0; destination < caps.cDestinations; ++destination) {
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwDestination = destination;
        if (mixerGetLineInfoA(device, &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR ||
            line.dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS || line.cControls == 0)
            continue;
        std::vector<MIXERCONTROLA> controls(line.cControls);
        MIXERLINECONTROLSA request{};
        request.cbStruct = sizeof request;
        request.dwLineID = line.dwLineID;
        request.cControls = line.cControls;
        request.cbmxctrl = sizeof(MIXERCONTROLA);
        request.pamxctrl = controls.data();
        if (mixerGetLineControlsA(device, &request, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR)
            continue;
        for (const MIXERCONTROLA& control : controls) {
            if (control.dwControlType != MIXERCONTROL_CONTROLTYPE_MUTE) continue;
            MIXERCONTROLDETAILS_BOOLEAN value{};
            MIXERCONTROLDETAILS details{};
            details.cbStruct = sizeof details;
            details.dwControlID = control.dwControlID;
            details.cChannels = 1;
            details.cbDetails = sizeof value;
            details.paDetails = &value;
            if (mixerGetControlDetailsA(device, &details, MIXER_OBJECTF_MIXER | MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
                return std::nullopt;
            return value.fValue != 0;
        }
    }
    return std::nullopt;
}

std::vector<std::string> mixerNames() {
    std::vector<std::string> names;
    for (UINT id = 0; id < mixerGetNumDevs(); ++id) {
        MIXERCAPSA caps{};
        if (mixerGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR) names.push_back(caps.szPname);
    }
    return names;
}

// A square tone played on the default output, and chunks of what reaches the server's sink,
// recorded from its monitor.
class ToneThroughMonitor {
public:
    static constexpr DWORD kRate = 44100;

    explicit ToneThroughMonitor(const std::string& sink) : tone_(kRate * 10) {
        for (std::size_t i = 0; i < tone_.size(); ++i) tone_[i] = (i / 50) % 2 ? 8000 : -8000;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = kRate * 2;
        UINT monitor = WAVE_MAPPER;
        for (UINT id = 0; id < waveInGetNumDevs(); ++id) {
            WAVEINCAPSA caps{};
            if (waveInGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR && caps.szPname == "Monitor of " + sink)
                monitor = id;
        }
        if (monitor == WAVE_MAPPER || waveInOpen(&in_, monitor, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR ||
            waveOutOpen(&out_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            return;
        played_.lpData = reinterpret_cast<LPSTR>(tone_.data());
        played_.dwBufferLength = static_cast<DWORD>(tone_.size() * sizeof(short));
        ready_ = waveOutPrepareHeader(out_, &played_, sizeof played_) == MMSYSERR_NOERROR &&
                 waveOutWrite(out_, &played_, sizeof played_) == MMSYSERR_NOERROR &&
                 waveInStart(in_) == MMSYSERR_NOERROR;
    }
    ~ToneThroughMonitor() {
        if (in_) {
            waveInReset(in_);
            waveInClose(in_);
        }
        if (out_) {
            waveOutReset(out_);
            waveOutUnprepareHeader(out_, &played_, sizeof played_);
            waveOutClose(out_);
        }
    }
    ToneThroughMonitor(const ToneThroughMonitor&) = delete;
    ToneThroughMonitor& operator=(const ToneThroughMonitor&) = delete;

    bool ready() const { return ready_; }

    // Records 50 ms chunks until one is silent (or loud), 80 chunks at most: the server's
    // latency lies between a change and what the monitor hears. The first chunk of a capture
    // takes a second or two under Wine.
    bool becomes(bool silent) {
        for (int chunk = 0; chunk < 80; ++chunk) {
            const std::optional<int> peak = recordPeak();
            if (!peak) return false;
            if (silent ? *peak <= 16 : *peak >= 4000) return true;
        }
        return false;
    }

private:
    std::optional<int> recordPeak() {
        std::vector<short> samples(kRate / 20);
        WAVEHDR header{};
        header.lpData = reinterpret_cast<LPSTR>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
        if (waveInPrepareHeader(in_, &header, sizeof header) != MMSYSERR_NOERROR) return std::nullopt;
        bool done = waveInAddBuffer(in_, &header, sizeof header) == MMSYSERR_NOERROR;
        for (int i = 0; done && i < 1000 && !(header.dwFlags & WHDR_DONE); ++i) Sleep(5);
        done = done && (header.dwFlags & WHDR_DONE);
        if (!done) waveInReset(in_);
        waveInUnprepareHeader(in_, &header, sizeof header);
        if (!done) return std::nullopt;
        int peak = 0;
        for (DWORD i = 0; i < header.dwBytesRecorded / sizeof(short); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }

    std::vector<short> tone_;
    HWAVEIN in_ = nullptr;
    HWAVEOUT out_ = nullptr;
    WAVEHDR played_{};
    bool ready_ = false;
};

class SpeakerMuteTest : public testing::Test {
protected:
    void SetUp() override {
        // The server's null sink must be among the mixers: otherwise these checks would run
        // against some other device.
        const char* sink = std::getenv("LUMOX_TEST_SINK");
        ASSERT_NE(sink, nullptr) << "run through with-pulseaudio.sh";
        const std::vector<std::string> names = mixerNames();
        ASSERT_NE(std::find(names.begin(), names.end(), sink), names.end()) << "no mixer of the audio server";
        ASSERT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(false)) << "a fresh process starts unmuted";
    }
    void TearDown() override { setSpeakersMuted(false); }
};

TEST_F(SpeakerMuteTest, ReadAndWrittenThroughTheMixer) {
    for (bool muted : {true, false, true}) {
        ASSERT_TRUE(setSpeakersMuted(muted));
        EXPECT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(muted));
        EXPECT_EQ(speakersMuted(), std::optional<bool>(muted));
    }
}

TEST_F(SpeakerMuteTest, MuteRemembersWhatItChangedAndRestoreUndoesOnlyThat) {
    for (bool mutedBefore : {false, true}) {
        SCOPED_TRACE(mutedBefore ? "muted before" : "unmuted before");
        ASSERT_TRUE(setSpeakersMuted(mutedBefore));
        const MuteChange change = muteSpeakers();
        EXPECT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(true));
        EXPECT_EQ(change.changed, !mutedBefore);
        EXPECT_FALSE(change.savedMute);
        restoreSpeakers(change);
        EXPECT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(mutedBefore));
    }
}

// The state read back is the one that counts: what this process plays stops reaching the
// server's sink while muted and reaches it again once restored.
TEST_F(SpeakerMuteTest, MutedProcessIsSilentAtTheSink) {
    ToneThroughMonitor sound(std::getenv("LUMOX_TEST_SINK"));
    ASSERT_TRUE(sound.ready());
    ASSERT_TRUE(sound.becomes(false)) << "the tone never reached the sink";
    const MuteChange change = muteSpeakers();
    ASSERT_TRUE(change.changed);
    EXPECT_TRUE(sound.becomes(true));
    restoreSpeakers(change);
    EXPECT_TRUE(sound.becomes(false));
}

// The start-up path: miscFlags 0x100 mutes once the frame exists, exit restores.
TEST_F(SpeakerMuteTest, StartUpMutesAndExitRestores) {
    framework::WinApp app;
    ASSERT_TRUE(app.enableControlContainer());
    test::StandinLog log;
    const std::string temporary = ansiFromWide(test::makeTempFolder(L"speaker-mute")) + "\\";
    struct Case {
        unsigned miscFlags;
        bool mutedBefore;
        bool mutedWhileRunning;
        bool changed;
    };
    for (const Case& c : {Case{0x100, false, true, true}, Case{0x100, true, true, false},
                          Case{0x1, false, false, false}}) {
        SCOPED_TRACE("miscFlags " + std::to_string(c.miscFlags) + (c.mutedBefore ? ", muted before" : ""));
        ASSERT_TRUE(setSpeakersMuted(c.mutedBefore));
        package::SettingsRecord settings;
        settings.miscFlags = c.miscFlags;
        package::MovieListRecord movieList;
        PlayerWindow window;
        ASSERT_TRUE(window.start(app, settings, movieList, temporary));
        test::pumpFor(50);
        EXPECT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(c.mutedWhileRunning));
        EXPECT_EQ(window.muteChange().changed, c.changed);
        window.stop();
        EXPECT_EQ(mixerZeroSpeakersMute(), std::optional<bool>(c.mutedBefore));
        test::pumpFor(20);
    }
    RemoveDirectoryA(temporary.c_str());
}

} // namespace
} // namespace lumox::mainframe
