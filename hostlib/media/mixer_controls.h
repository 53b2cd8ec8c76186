// What the Sound members do with the records the walk found: mute switches, volumes in percent,
// the recording selector's items, and which handlers a control change calls. Members of a record
// that was not found, or of the wrong kind, answer none and write nothing.
#pragma once

#include "hostlib/media/mixer_device.h"
#include "hostlib/media/mixer_walk.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumox::media {

// A raw value as a percent of the control's range, integer division; a control whose bounds
// are equal reads 0.
std::int64_t PercentOf(std::int64_t raw, std::int64_t minimum, std::int64_t maximum);
// A percent (0 ... 100) as a raw value of the range.
std::int64_t RawOf(std::int64_t percent, std::int64_t minimum, std::int64_t maximum);

class MixerControls {
public:
    MixerControls(MixerDevice& device, const MixerRecords& records) : device_(device), records_(records) {}

    std::optional<bool> mute(int index) const;
    bool setMute(int index, bool muted) const;

    // One percent for a line of fewer than two channels, else [left, right]; a uniform
    // control's one value stands for both.
    std::optional<std::vector<std::int64_t>> volume(int index) const;
    // One percent sets both channels, two set left and right; a percent outside 0 ... 100
    // writes nothing.
    bool setVolume(int index, const std::vector<std::int64_t>& percents) const;

    std::optional<bool> selected(int index) const;
    // On a single choice every item is cleared first; on a multiple choice only this item
    // changes.
    bool select(int index, bool on) const;

private:
    const MixerRecord* recordOf(int index, MixerRecordKind kind) const;

    MixerDevice& device_;
    const MixerRecords& records_;
};

// The handler cells a change of `controlId` calls, in order: the first record with that control,
// and for the recording selector (shared by records 12 and 14) line-in's then microphone's.
std::vector<int> HandlersForChange(const MixerRecords& records, std::uint32_t controlId);

} // namespace lumox::media
