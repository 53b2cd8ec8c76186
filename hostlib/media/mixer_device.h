// The mixer calls the walk and the control rules make, as a small interface: the win32 tree
// answers them with winmm (winmm_mixer.h), the unit tests with a table. Numbers are those of
// the Windows mixer API, so that records and values mean the same on both sides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumox::media {

// Line component types.
constexpr std::uint32_t kDestinationSpeakers = 4;
constexpr std::uint32_t kDestinationWaveIn = 7;
constexpr std::uint32_t kSourceLine = 0x1002;
constexpr std::uint32_t kSourceMicrophone = 0x1003;
constexpr std::uint32_t kSourceSynthesizer = 0x1004;
constexpr std::uint32_t kSourceCompactDisc = 0x1005;
constexpr std::uint32_t kSourceWaveOut = 0x1008;

// Control types and flags.
constexpr std::uint32_t kControlMute = 0x20010002;
constexpr std::uint32_t kControlVolume = 0x50030001;
constexpr std::uint32_t kControlMux = 0x70010001;    // single choice
constexpr std::uint32_t kControlMixer = 0x71010001;  // multiple choice
constexpr std::uint32_t kControlUniform = 0x1;       // one value for every channel

struct MixerLine {
    std::uint32_t id = 0;
    std::uint32_t destination = 0;  // the destination's index, for its sources
    std::uint32_t componentType = 0;
    std::uint32_t channels = 0;
    std::uint32_t connections = 0;  // a destination's source count
};

struct MixerControl {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::uint32_t items = 0;  // a selector's item count
};

// One item of a selector's list: the line it stands for and its name.
struct MixerListItem {
    std::uint32_t lineId = 0;
    std::string name;
};

class MixerDevice {
public:
    virtual ~MixerDevice() = default;

    // The destination line of that component type (MIXER_GETLINEINFOF_COMPONENTTYPE).
    virtual std::optional<MixerLine> destinationOfType(std::uint32_t componentType) = 0;
    // Source `index` of a destination (MIXER_GETLINEINFOF_SOURCE).
    virtual std::optional<MixerLine> source(const MixerLine& destination, std::uint32_t index) = 0;
    // A line by its id (MIXER_GETLINEINFOF_LINEID).
    virtual std::optional<MixerLine> lineById(std::uint32_t lineId) = 0;
    // The line's control of that type (MIXER_GETLINECONTROLSF_ONEBYTYPE).
    virtual std::optional<MixerControl> controlOfType(std::uint32_t lineId, std::uint32_t controlType) = 0;
    // A selector's item list (MIXER_GETCONTROLDETAILSF_LISTTEXT).
    virtual std::optional<std::vector<MixerListItem>> listText(std::uint32_t controlId, std::uint32_t items) = 0;
    // A control's values, channels × items of them, channel by channel.
    virtual std::optional<std::vector<std::uint32_t>> read(std::uint32_t controlId, std::uint32_t channels,
                                                           std::uint32_t items) = 0;
    virtual bool write(std::uint32_t controlId, std::uint32_t channels, std::uint32_t items,
                       const std::vector<std::uint32_t>& values) = 0;
};

} // namespace lumox::media
