// Sound under Wine against the session's real mixers (the null ALSA devices of the test prefix:
// mixer 0 has a speakers line with a wave-out source and nothing else): the members through
// the engine's own dispatch, the notifications the main frame gets, and how many users the
// process's one mixer counts. Wine never sends MM_MIXM_CONTROL_CHANGE itself: the tests post it.
#include "engine/heap/heap.h"
#include "hostlib/media/sound_mixer.h"
#include "hostlib/player/player_host.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstring>
#include <string>

namespace lumox {
namespace {

using media::SoundMixer;
using testing::HostClassTest;
using testing::PlayerHostClassTest;

std::string MixerZeroName() {
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return {};
    return caps.szPname;
}

// The speakers' volume control id of mixer 0, looked up on the mixer API's own path.
std::optional<DWORD> SpeakersVolumeId() {
    const auto device = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(0));
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(device, &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return std::nullopt;
    MIXERCONTROLA control{};
    control.cbStruct = sizeof control;
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    request.dwLineID = line.dwLineID;
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    request.cControls = 1;
    request.cbmxctrl = sizeof control;
    request.pamxctrl = &control;
    if (mixerGetLineControlsA(device, &request, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
        return std::nullopt;
    return control.dwControlID;
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class SoundTest : public PlayerHostClassTest {
protected:
    std::string Run(const std::string& text) {
        const testing::ScriptOutcome outcome = RunScript(text);
        EXPECT_TRUE(outcome.ran) << outcome.error << "\n" << text;
        return outcome.last;
    }
    // Another context with the same classes.
    ScriptContext* NewContext() {
        ContextOptions options;
        options.registry = &registry;
        return CreateContext(&options);
    }
    void PostChange(HMIXER mixer, DWORD control) {
        PostMessageA(host->mainFrame().handle(), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(mixer), control);
        Pump();
    }
};

TEST_F(SoundTest, MembersOfTheNullDevicesMixer) {
    ASSERT_EQ(MixerZeroName(), "Out: null") << "run with the session's null ALSA devices";
    Run("var s = new Sound();");
    struct Case { const char* expression; std::string expected; };
    const Case cases[] = {
        {"s.mixerName", MixerZeroName()},
        {"Sound().mixerName", MixerZeroName()},
        {"String(s)", "[object Sound]"},
        {"String(s.playback)", "[object Sound.playback]"},
        {"String(s.recording)", "[object Sound.recording]"},
        {"String(_SOund_Playback_)", "[object Sound.playback]"},
        {"s.playback === _SOund_Playback_ && s.recording === _SOund_Recording_", "true"},
        // The speakers are stereo: two percents; the wave-out source is mono: one.
        {"s.playback.masterVolume.length", "2"},
        {"typeof s.playback.waveVolume", "number"},
        {"typeof s.playback.masterMute", "boolean"},
        // No synthesizer, compact disc, line or microphone, no wave-in on mixer 0.
        {"s.playback.midiVolume", "undefined"},
        {"s.playback.CDMute", "undefined"},
        {"s.playback.CDVolume = 5; s.playback.CDVolume", "undefined"},
        {"s.recording.microphoneSelect", "undefined"},
        {"s.recording.lineInVolume", "undefined"},
        // Handlers take functions only.
        {"s.playback.onMasterMute = 3; s.playback.onMasterMute", "undefined"},
        {"s.playback.onMasterMute = function () {}; typeof s.playback.onMasterMute", "function"},
        {"typeof new Sound().playback.onMasterMute", "function"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
}

TEST_F(SoundTest, AChangeAtTheFrameCallsItsHandlerWithASoundValue) {
    const std::optional<DWORD> volume = SpeakersVolumeId();
    ASSERT_TRUE(volume.has_value());
    Run("var s = new Sound(), calls = 0, seen = '';"
        "s.playback.onMasterVolumeChange = function () { calls++; seen = String(this) + ' ' + this.mixerName; };"
        "s.playback.onMasterMute = function () { calls += 100; };");
    const HMIXER mixer = SoundMixer::process().handle();
    ASSERT_NE(mixer, nullptr);
    const int before = SoundMixer::process().users();
    PostChange(mixer, *volume);
    EXPECT_EQ(SoundMixer::process().users(), before + 1) << "`this` counts a user";
    EXPECT_EQ(Run("calls"), "1");
    EXPECT_EQ(Run("seen"), "[object Sound] " + MixerZeroName());
    EXPECT_EQ(host->eventsRun(), 1) << "handlers run through the player host";

    // Another mixer handle, or a control no record has: nothing.
    PostChange(reinterpret_cast<HMIXER>(reinterpret_cast<UINT_PTR>(mixer) + 1), *volume);
    PostChange(mixer, 0xFFFF);
    EXPECT_EQ(Run("calls"), "1");

    // Once the engine is gone its cells are cleared and the mixer it opened is closed.
    DestroyContext(context);
    context = nullptr;
    EXPECT_FALSE(SoundMixer::process().isOpen());
    EXPECT_EQ(SoundMixer::process().users(), 0);
    PostChange(mixer, *volume);
    EXPECT_EQ(host->eventsRun(), 1);
    context = NewContext();  // for TearDown
}

TEST_F(SoundTest, ExactlyTheValuesThatCountedAUserReleaseOne) {
    SoundMixer& mixer = SoundMixer::process();
    ASSERT_FALSE(mixer.isOpen());
    Run("var a = new Sound(), b = Sound(), c = new Sound();");
    EXPECT_EQ(mixer.users(), 3);
    Run("delete a;");
    EXPECT_EQ(mixer.users(), 2);
    // The class object counts none; `delete` of it or of a deleted value changes nothing.
    Run("var k = Sound; delete k; delete a;");
    EXPECT_EQ(mixer.users(), 2);
    Run("b = null;");
    Collect(*engine);
    EXPECT_EQ(mixer.users(), 1);
    Run("c = null;");
    Collect(*engine);
    EXPECT_EQ(mixer.users(), 0);
    EXPECT_FALSE(mixer.isOpen()) << "closed after the last user";
    EXPECT_EQ(Run("Sound.mixerName"), "undefined");
    // A new value opens it again; a value of the earlier opening releases nothing of it.
    Run("var d = new Sound();");
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_EQ(mixer.users(), 1);
}

TEST_F(SoundTest, HandlersOfAnotherEngineAreNeitherSeenNorCalled) {
    const std::optional<DWORD> volume = SpeakersVolumeId();
    ASSERT_TRUE(volume.has_value());
    Run("var s = new Sound(), calls = 0; s.playback.onMasterVolumeChange = function () { calls++; };");
    ScriptContext* other = NewContext();
    ASSERT_NE(other, nullptr);
    const char* text = "var t = new Sound(); t.playback.onMasterVolumeChange = function () {}; "
                       "typeof t.playback.onMasterVolumeChange";
    ASSERT_EQ(RunTextN(*other, text, std::strlen(text)), 1) << other->engine->errorBuffer;
    EXPECT_EQ(Run("typeof s.playback.onMasterVolumeChange"), "undefined") << "the cell is the other engine's now";
    PostChange(SoundMixer::process().handle(), *volume);
    EXPECT_EQ(Run("calls"), "0");
    DestroyContext(other);
    EXPECT_TRUE(SoundMixer::process().isOpen()) << "this engine opened it";
    EXPECT_EQ(SoundMixer::process().users(), 1);
}

// Under a PulseAudio server with a null sink (with-pulseaudio.sh): mixer 0 is the server's, and
// its speakers keep what is set. The speakers' volume is one uniform value, read for both
// channels.
TEST_F(SoundTest, AudioServerKeepsVolumeAndMute) {
    ASSERT_EQ(MixerZeroName(), "PulseAudio") << "run through with-pulseaudio.sh";
    struct Case { const char* expression; const char* expected; };
    const Case cases[] = {
        {"var s = new Sound(); s.mixerName", "PulseAudio"},
        {"s.playback.masterVolume = 50; String(s.playback.masterVolume)", "49,49"},
        {"s.playback.masterVolume = [100]; s.playback.masterVolume", "100,100"},
        {"s.playback.masterVolume = 30.9; s.playback.masterVolume", "29,29"},
        // Out of range: nothing written.
        {"s.playback.masterVolume = 101; s.playback.masterVolume = -1; s.playback.masterVolume", "29,29"},
        {"s.playback.masterVolume = 'loud'; s.playback.masterVolume", "29,29"},
        {"s.playback.masterVolume = 100; s.playback.masterMute = true; s.playback.masterMute", "true"},
        {"s.playback.masterMute = 0; s.playback.masterMute", "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
}

// The lumox tool's case: no player host, so no frame to notify; the members work.
class SoundWithoutHostTest : public HostClassTest {};

TEST_F(SoundWithoutHostTest, OpensWithoutACallbackWindow) {
    const testing::ScriptOutcome outcome = RunScript("var s = new Sound(); s.playback.masterMute = false; "
                                                     "s.mixerName + ' ' + typeof s.playback.masterMute");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, MixerZeroName() + " boolean");
}

// Run alone with the audio drivers switched off (no mixer at all).
TEST_F(SoundWithoutHostTest, WithoutAudioDevicesNamesFallBackToScriptProperties) {
    ASSERT_EQ(mixerGetNumDevs(), 0u) << "run with the audio drivers switched off";
    const testing::ScriptOutcome outcome =
        RunScript("var s = new Sound(); s.playback = 7; "
                  "String(s.mixerName) + ' ' + s.playback + ' ' + typeof s.recording + ' ' + String(s) + ' ' + "
                  "typeof _SOund_Playback_.masterVolume");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "undefined 7 undefined [object Sound] undefined");
    EXPECT_EQ(SoundMixer::process().users(), 0);
}

} // namespace
} // namespace lumox
