// The walk over the first mixer that finds the sixteen controls the Sound class reads and
// writes, and the speakers' mute the player sets at start-up (record 0).
#pragma once

#include "hostlib/media/mixer_device.h"

#include <array>
#include <cstdint>

namespace lumox::media {

// The records by index: mute and volume of the speakers (0, 1), of their wave output,
// synthesizer, compact-disc, line-in and microphone sources (2 ... 11); on the wave-in
// destination the recording selector's microphone item (12), the microphone's volume (13), the
// selector's line-in item (14) and the line-in volume (15).
enum MixerRecordIndex : int {
    kMasterMute, kMasterVolume, kWaveMute, kWaveVolume, kMidiMute, kMidiVolume, kCDMute, kCDVolume,
    kLineInMute, kLineInVolume, kMicrophoneMute, kMicrophoneVolume,
    kMicrophoneSelect, kRecordingMicrophoneVolume, kLineInSelect, kRecordingLineInVolume,
    kMixerRecordCount
};

enum class MixerRecordKind : unsigned char { Mute, Volume, Select };

struct MixerRecord {
    bool found = false;
    MixerRecordKind kind = MixerRecordKind::Mute;
    std::uint32_t controlId = 0;
    std::uint32_t channels = 0;  // of the control's line
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    bool uniform = false;        // read and written as one channel
    // Selectors only: the control's type (single or multiple choice), its line, item count and
    // the index of this record's item.
    std::uint32_t selectorType = 0;
    std::uint32_t lineId = 0;
    std::uint32_t items = 0;
    std::uint32_t item = 0;
};

using MixerRecords = std::array<MixerRecord, kMixerRecordCount>;

MixerRecordKind KindOf(int index);

// One record; not found when its line, source, control or selector item is missing.
MixerRecord FindMixerRecord(MixerDevice& device, int index);
MixerRecords FindMixerRecords(MixerDevice& device);

} // namespace lumox::media
