// Sound: every Sound value shares the process's one mixer (sound_mixer.h). Each value holds a
// user token of its own, so that exactly the values that counted a user release one, whether
// they are deleted, collected or end with their engine; the class object counts none. The
// playback and recording objects answer their members only while the mixer is open, and fall
// back to plain script properties otherwise. No member raises a script error.
#include "hostlib/media/sound_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/window/frame_window.h"
#include "hostlib/media/sound_mixer.h"
#include "hostlib/player/player_host.h"

#include <array>
#include <string_view>

namespace lumox {
namespace {

using media::MixerRecordKind;
using media::SoundMixer;

// A Sound value's share of the mixer: the session it was counted in, none when no mixer was
// open at its making.
struct SoundUser {
    std::optional<std::uint64_t> session;
};

// What the class keeps: its engine, so that the engine's end clears its cells and closes a
// mixer it opened.
struct SoundClassState {
    Engine* engine;
};

void ReleaseState(void* state) {
    auto* held = static_cast<SoundClassState*>(state);
    SoundMixer::process().engineEnded(*held->engine);
    delete held;
}

extern const ClassDefinition kSound;
extern const ClassDefinition kPlayback;
extern const ClassDefinition kRecording;

// --- the members of the playback and recording objects ---

enum class Role : unsigned char { Control, Handler };

struct MixerMember {
    std::string_view name;
    Role role;
    int record;  // the control record, or the handler cell
};

constexpr std::array<MixerMember, 24> kPlaybackMembers{{
    {"masterMute", Role::Control, media::kMasterMute},
    {"masterVolume", Role::Control, media::kMasterVolume},
    {"waveMute", Role::Control, media::kWaveMute},
    {"waveVolume", Role::Control, media::kWaveVolume},
    {"midiMute", Role::Control, media::kMidiMute},
    {"midiVolume", Role::Control, media::kMidiVolume},
    {"CDMute", Role::Control, media::kCDMute},
    {"CDVolume", Role::Control, media::kCDVolume},
    {"lineInMute", Role::Control, media::kLineInMute},
    {"lineInVolume", Role::Control, media::kLineInVolume},
    {"microphoneMute", Role::Control, media::kMicrophoneMute},
    {"microphoneVolume", Role::Control, media::kMicrophoneVolume},
    {"onMasterMute", Role::Handler, media::kMasterMute},
    {"onMasterVolumeChange", Role::Handler, media::kMasterVolume},
    {"onWaveMute", Role::Handler, media::kWaveMute},
    {"onWaveVolumeChange", Role::Handler, media::kWaveVolume},
    {"onMidiMute", Role::Handler, media::kMidiMute},
    {"onMidiVolumeChange", Role::Handler, media::kMidiVolume},
    {"onCDMute", Role::Handler, media::kCDMute},
    {"onCDVolumeChange", Role::Handler, media::kCDVolume},
    {"onLineInMute", Role::Handler, media::kLineInMute},
    {"onLineInVolumeChange", Role::Handler, media::kLineInVolume},
    {"onMicrophoneMute", Role::Handler, media::kMicrophoneMute},
    {"onMicrophoneVolumeChange", Role::Handler, media::kMicrophoneVolume},
}};

constexpr std::array<MixerMember, 8> kRecordingMembers{{
    {"microphoneSelect", Role::Control, media::kMicrophoneSelect},
    {"microphoneVolume", Role::Control, media::kRecordingMicrophoneVolume},
    {"lineInSelect", Role::Control, media::kLineInSelect},
    {"lineInVolume", Role::Control, media::kRecordingLineInVolume},
    {"onMicrophoneSelect", Role::Handler, media::kMicrophoneSelect},
    {"onMicrophoneVolumeChange", Role::Handler, media::kRecordingMicrophoneVolume},
    {"onLineInSelect", Role::Handler, media::kLineInSelect},
    {"onLineInVolumeChange", Role::Handler, media::kRecordingLineInVolume},
}};

void GetControl(Engine& engine, const media::MixerControls& controls, int record, Value& cell) {
    cell = Value::Undefined();
    switch (media::KindOf(record)) {
    case MixerRecordKind::Mute:
        if (const auto muted = controls.mute(record)) cell = Value::Boolean(*muted);
        break;
    case MixerRecordKind::Select:
        if (const auto on = controls.selected(record)) cell = Value::Boolean(*on);
        break;
    case MixerRecordKind::Volume: {
        const auto percents = controls.volume(record);
        if (!percents) break;
        if (percents->size() == 1) {
            cell = Value::Integer(percents->front());
            break;
        }
        ArrayRecord* pair = NewArray(engine);
        cell = Value::Array(pair);
        for (std::size_t i = 0; i < percents->size(); ++i) ArrayPut(engine, pair, i, Value::Integer((*percents)[i]));
        break;
    }
    }
}

// A percent as given: an integer, or a double truncated; none for other values.
std::optional<std::int64_t> PercentIn(const Value& value) {
    if (value.tag == TAG_INTEGER) return value.as.integer;
    if (value.tag == TAG_DOUBLE) return TruncateToInt64(value.as.real);
    return std::nullopt;
}

// A number for both channels, or an array of one (both) or two (left, right) numbers.
std::optional<std::vector<std::int64_t>> PercentsIn(const Value& value) {
    if (value.tag != TAG_ARRAY) {
        if (const auto percent = PercentIn(value)) return std::vector<std::int64_t>{*percent};
        return std::nullopt;
    }
    const ArrayRecord* array = value.as.array;
    if (array->length < 1 || array->length > 2) return std::nullopt;
    std::vector<std::int64_t> percents;
    for (std::uint64_t i = 0; i < array->length; ++i) {
        Value element;
        ArrayGet(array, i, element);
        const auto percent = PercentIn(element);
        if (!percent) return std::nullopt;
        percents.push_back(*percent);
    }
    return percents;
}

void SetControl(const media::MixerControls& controls, int record, const Value& cell) {
    switch (media::KindOf(record)) {
    case MixerRecordKind::Mute:
        controls.setMute(record, ToBoolean(cell));
        break;
    case MixerRecordKind::Select:
        controls.select(record, ToBoolean(cell));
        break;
    case MixerRecordKind::Volume:
        if (const auto percents = PercentsIn(cell)) controls.setVolume(record, *percents);
        break;
    }
}

// The members of a table while the mixer is open; otherwise nothing is handled.
template <std::size_t N, const std::array<MixerMember, N>& Members>
int MixerProperty(Engine& engine, NativeClass*, void*, SymbolId id, int mode, Value& cell) {
    SoundMixer& mixer = SoundMixer::process();
    const auto controls = mixer.controls();
    if (!controls) return 0;
    for (const MixerMember& member : Members) {
        if (Intern(engine, member.name) != id) continue;
        if (member.role == Role::Handler) {
            if (mode == PROPERTY_GET) cell = mixer.handler(engine, member.record);
            else if (cell.tag == TAG_FUNCTION) mixer.setHandler(engine, member.record, cell);
        } else if (mode == PROPERTY_GET) {
            GetControl(engine, *controls, member.record, cell);
        } else {
            SetControl(*controls, member.record, cell);
        }
        return 1;
    }
    return 0;
}

// --- Sound ---

void OnControlChange(HMIXER handle, DWORD controlId);

void OpenMixer(Engine& engine) {
    SoundMixer& mixer = SoundMixer::process();
    if (mixer.isOpen()) return;
    PlayerHost* host = CurrentPlayerHost();
    framework::FrameWindow* frame = host != nullptr ? &host->mainFrame() : nullptr;
    HWND callback = frame != nullptr && IsWindow(frame->handle()) ? frame->handle() : nullptr;
    if (!mixer.open(engine, callback) || callback == nullptr) return;
    frame->on(MM_MIXM_CONTROL_CHANGE, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
        OnControlChange(reinterpret_cast<HMIXER>(wParam), static_cast<DWORD>(lParam));
        return 0;
    });
}

// A change at the frame: the handlers of the changed control, in record order, each with a new
// Sound value as `this`. Only the cells of the engine that opened the mixer are called, and
// nothing once that engine or the mixer is gone.
void OnControlChange(HMIXER handle, DWORD controlId) {
    SoundMixer& mixer = SoundMixer::process();
    if (!mixer.isOpen() || mixer.handle() != handle) return;
    Engine& engine = *mixer.opener();
    const std::uint64_t session = mixer.session();
    for (int cell : media::HandlersForChange(mixer.records(), controlId)) {
        if (!mixer.isOpen() || mixer.session() != session) return;
        const Value handler = mixer.handler(engine, cell);
        if (handler.tag != TAG_FUNCTION) continue;
        const Value self = WrapNew(engine, kSound, new SoundUser{mixer.addUser()});
        if (self.tag != TAG_NATIVE) continue;
        const EventOutcome outcome = RunPlayerEvent(engine, [&] {
            const Value cells[1] = {Value::Integer(0)};
            return CallValue(engine, &self, handler, 1, cells);
        });
        if (outcome == EventOutcome::EngineEnded) return;
    }
}

// A new Sound value: opens the mixer when it is not open and counts a user of it.
void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    OpenMixer(engine);
    WrapInstance(engine, result, cls, new SoundUser{SoundMixer::process().addUser()});
}

void Destroy(NativeClass*, void* instance) {
    auto* user = static_cast<SoundUser*>(instance);
    if (user == nullptr) return;
    if (user->session) SoundMixer::process().releaseUser(*user->session);
    delete user;
}

void MixerName(PropertyCall& c) {
    SoundMixer& mixer = SoundMixer::process();
    c.cell = mixer.isOpen() ? StringFromAnsi(c.engine, mixer.name()) : Value::Undefined();
}

// playback and recording: their objects while the mixer is open.
int SoundProperty(Engine& engine, NativeClass*, void*, SymbolId id, int mode, Value& cell) {
    if (!SoundMixer::process().isOpen()) return 0;
    const ClassDefinition* definition = nullptr;
    if (id == Intern(engine, "playback")) definition = &kPlayback;
    else if (id == Intern(engine, "recording")) definition = &kRecording;
    if (definition == nullptr) return 0;
    if (mode == PROPERTY_GET) {
        // The hidden global's own value while it still holds the object.
        cell = BoundClass(engine, *definition) != nullptr ? engine.globals.cells[Intern(engine, definition->name)]
                                                          : Value::Undefined();
    }
    return 1;
}

constexpr std::array kSoundMembers{
    Getter("mixerName", MixerName, Receiver::Both),
};

const ClassDefinition kSound{
    .name = "Sound",
    .text = "[object Sound]",
    .members = kSoundMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .dynamicProperty = SoundProperty,
    .releaseState = ReleaseState,
};

const ClassDefinition kPlayback{
    .name = "_SOund_Playback_",
    .text = "[object Sound.playback]",
    .members = {},
    .dynamicProperty = MixerProperty<kPlaybackMembers.size(), kPlaybackMembers>,
};

const ClassDefinition kRecording{
    .name = "_SOund_Recording_",
    .text = "[object Sound.recording]",
    .members = {},
    .dynamicProperty = MixerProperty<kRecordingMembers.size(), kRecordingMembers>,
};

} // namespace

void RegisterSoundClasses(Engine& engine) {
    BindClass(engine, kPlayback);
    BindClass(engine, kRecording);
    SetClassState(BindClass(engine, kSound), new SoundClassState{&engine});
}

} // namespace lumox
