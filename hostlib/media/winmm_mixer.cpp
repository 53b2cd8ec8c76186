#include "hostlib/media/winmm_mixer.h"

#include <algorithm>

namespace lumox::media {

static_assert(kDestinationSpeakers == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
static_assert(kDestinationWaveIn == MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
static_assert(kSourceLine == MIXERLINE_COMPONENTTYPE_SRC_LINE);
static_assert(kSourceMicrophone == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
static_assert(kSourceSynthesizer == MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER);
static_assert(kSourceCompactDisc == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
static_assert(kSourceWaveOut == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
static_assert(kControlMute == MIXERCONTROL_CONTROLTYPE_MUTE);
static_assert(kControlVolume == MIXERCONTROL_CONTROLTYPE_VOLUME);
static_assert(kControlMux == MIXERCONTROL_CONTROLTYPE_MUX);
static_assert(kControlMixer == MIXERCONTROL_CONTROLTYPE_MIXER);
static_assert(kControlUniform == MIXERCONTROL_CONTROLF_UNIFORM);

std::unique_ptr<WinmmMixer> WinmmMixer::open(UINT device, HWND callback) {
    HMIXER mixer = nullptr;
    const DWORD how = callback != nullptr ? CALLBACK_WINDOW : CALLBACK_NULL;
    if (mixerOpen(&mixer, device, reinterpret_cast<DWORD_PTR>(callback), 0, how | MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR)
        return nullptr;
    return std::unique_ptr<WinmmMixer>(new WinmmMixer(mixer, device));
}

WinmmMixer::~WinmmMixer() { mixerClose(mixer_); }

std::string WinmmMixer::productName() const {
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(device_, &caps, sizeof caps) != MMSYSERR_NOERROR) return {};
    caps.szPname[sizeof caps.szPname - 1] = 0;
    return caps.szPname;
}

std::optional<MixerLine> WinmmMixer::line(MIXERLINEA& request, DWORD flags) {
    request.cbStruct = sizeof request;
    if (mixerGetLineInfoA(object(), &request, MIXER_OBJECTF_HMIXER | flags) != MMSYSERR_NOERROR) return std::nullopt;
    return MixerLine{request.dwLineID, request.dwDestination, request.dwComponentType, request.cChannels,
                     request.cConnections};
}

std::optional<MixerLine> WinmmMixer::destinationOfType(std::uint32_t componentType) {
    MIXERLINEA request{};
    request.dwComponentType = componentType;
    return line(request, MIXER_GETLINEINFOF_COMPONENTTYPE);
}

std::optional<MixerLine> WinmmMixer::source(const MixerLine& destination, std::uint32_t index) {
    MIXERLINEA request{};
    request.dwDestination = destination.destination;
    request.dwSource = index;
    return line(request, MIXER_GETLINEINFOF_SOURCE);
}

std::optional<MixerLine> WinmmMixer::lineById(std::uint32_t lineId) {
    MIXERLINEA request{};
    request.dwLineID = lineId;
    return line(request, MIXER_GETLINEINFOF_LINEID);
}

std::optional<MixerControl> WinmmMixer::controlOfType(std::uint32_t lineId, std::uint32_t controlType) {
    MIXERCONTROLA control{};
    control.cbStruct = sizeof control;
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    request.dwLineID = lineId;
    request.dwControlType = controlType;
    request.cControls = 1;
    request.cbmxctrl = sizeof control;
    request.pamxctrl = &control;
    if (mixerGetLineControlsA(object(), &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return std::nullopt;
    const std::uint32_t items = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? control.cMultipleItems : 0;
    return MixerControl{control.dwControlID, control.dwControlType, control.fdwControl,
                        static_cast<std::int64_t>(control.Bounds.dwMinimum),
                        static_cast<std::int64_t>(control.Bounds.dwMaximum), items};
}

std::optional<std::vector<MixerListItem>> WinmmMixer::listText(std::uint32_t controlId, std::uint32_t items) {
    if (items == 0) return std::vector<MixerListItem>{};
    std::vector<MIXERCONTROLDETAILS_LISTTEXTA> texts(items);
    MIXERCONTROLDETAILS request{};
    request.cbStruct = sizeof request;
    request.dwControlID = controlId;
    request.cChannels = 1;
    request.cMultipleItems = items;
    request.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
    request.paDetails = texts.data();
    if (mixerGetControlDetailsA(object(), &request, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT) !=
        MMSYSERR_NOERROR)
        return std::nullopt;
    std::vector<MixerListItem> list;
    for (MIXERCONTROLDETAILS_LISTTEXTA& text : texts) {
        text.szName[sizeof text.szName - 1] = 0;
        list.push_back({text.dwParam1, text.szName});
    }
    return list;
}

// Mute, volume and selector values are all one 32-bit cell a channel and item (BOOLEAN and
// UNSIGNED details have the same size).
static_assert(sizeof(MIXERCONTROLDETAILS_UNSIGNED) == sizeof(std::uint32_t));
static_assert(sizeof(MIXERCONTROLDETAILS_BOOLEAN) == sizeof(std::uint32_t));

namespace {

// A request for `cells` as the values of a control: channels × items of them.
MIXERCONTROLDETAILS ValueRequest(std::uint32_t controlId, std::uint32_t channels, std::uint32_t items,
                                 std::vector<std::uint32_t>& cells) {
    MIXERCONTROLDETAILS request{};
    request.cbStruct = sizeof request;
    request.dwControlID = controlId;
    request.cChannels = channels;
    request.cMultipleItems = items;
    request.cbDetails = sizeof(std::uint32_t);
    request.paDetails = cells.data();
    return request;
}

std::size_t CellCount(std::uint32_t channels, std::uint32_t items) {
    return static_cast<std::size_t>(channels) * std::max<std::uint32_t>(items, 1);
}

} // namespace

std::optional<std::vector<std::uint32_t>> WinmmMixer::read(std::uint32_t controlId, std::uint32_t channels,
                                                           std::uint32_t items) {
    std::vector<std::uint32_t> values(CellCount(channels, items));
    MIXERCONTROLDETAILS request = ValueRequest(controlId, channels, items, values);
    if (mixerGetControlDetailsA(object(), &request, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return std::nullopt;
    return values;
}

bool WinmmMixer::write(std::uint32_t controlId, std::uint32_t channels, std::uint32_t items,
                       const std::vector<std::uint32_t>& values) {
    if (values.size() != CellCount(channels, items)) return false;
    std::vector<std::uint32_t> cells = values;
    MIXERCONTROLDETAILS request = ValueRequest(controlId, channels, items, cells);
    return mixerSetControlDetails(object(), &request, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
           MMSYSERR_NOERROR;
}

} // namespace lumox::media
