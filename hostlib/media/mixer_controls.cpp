/*
 * Reads and writes mixer controls through the device, using records found beforehand to know which
 * control to address and how to shape its values. A getter or setter first asks recordOf for a
 * record of the kind it handles, then makes the device calls with that record's control id, and a
 * failure at either step comes back as none or false. Nothing is cached here, so a read reflects
 * what the device answers at that moment.
 */
#include "hostlib/media/mixer_controls.h"

#include <algorithm>

namespace lumox::media {

std::int64_t PercentOf(std::int64_t raw, std::int64_t minimum, std::int64_t maximum) {
    // Besides equal bounds this catches reversed ones, so the divisor below is always positive: 7
    // in 9 ... 3 reads 0.
    if (maximum <= minimum) return 0;
    return (raw - minimum) * 100 / (maximum - minimum);
}

std::int64_t RawOf(std::int64_t percent, std::int64_t minimum, std::int64_t maximum) {
    // Drops the fraction as the read does, so a round trip can lose a percent: 50 in 0 ... 65535
    // becomes 32767, which reads back as 49.
    return (maximum - minimum) * percent / 100 + minimum;
}

const MixerRecord* MixerControls::recordOf(int index, MixerRecordKind kind) const {
    if (index < 0 || index >= kMixerRecordCount) return nullptr;
    const MixerRecord& record = records_[static_cast<std::size_t>(index)];
    return record.found && record.kind == kind ? &record : nullptr;
}

std::optional<bool> MixerControls::mute(int index) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Mute);
    if (record == nullptr) return std::nullopt;
    const auto values = device_.read(record->controlId, 1, 0);
    if (!values || values->empty()) return std::nullopt;
    return (*values)[0] != 0;
}

bool MixerControls::setMute(int index, bool muted) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Mute);
    return record != nullptr && device_.write(record->controlId, 1, 0, {muted ? 1u : 0u});
}

std::optional<std::vector<std::int64_t>> MixerControls::volume(int index) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Volume);
    if (record == nullptr) return std::nullopt;
    // A uniform control is asked for its single value whatever the line's channel count, and a
    // count of 0 still asks for one.
    const std::uint32_t channels = record->uniform ? 1 : std::max<std::uint32_t>(record->channels, 1);
    const auto values = device_.read(record->controlId, channels, 0);
    if (!values || values->size() < channels) return std::nullopt;
    const std::int64_t left = PercentOf((*values)[0], record->minimum, record->maximum);
    if (record->channels < 2) return std::vector<std::int64_t>{left};
    const std::int64_t right = channels < 2 ? left : PercentOf((*values)[1], record->minimum, record->maximum);
    return std::vector<std::int64_t>{left, right};
}

bool MixerControls::setVolume(int index, const std::vector<std::int64_t>& percents) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Volume);
    if (record == nullptr || percents.empty() || percents.size() > 2) return false;
    if (std::any_of(percents.begin(), percents.end(), [](std::int64_t p) { return p < 0 || p > 100; })) return false;
    const auto raw = [&](std::int64_t percent) {
        return static_cast<std::uint32_t>(RawOf(percent, record->minimum, record->maximum));
    };
    // With one percent, front and back are the same element, so both channels get it.
    const std::uint32_t left = raw(percents.front()), right = raw(percents.back());
    if (record->uniform) return device_.write(record->controlId, 1, 0, {left});
    const std::uint32_t channels = std::max<std::uint32_t>(record->channels, 1);
    // Channels after the first take the right value, so a line of more than two is filled too.
    std::vector<std::uint32_t> values(channels, right);
    values[0] = left;
    return device_.write(record->controlId, channels, 0, values);
}

std::optional<bool> MixerControls::selected(int index) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Select);
    if (record == nullptr) return std::nullopt;
    const auto values = device_.read(record->controlId, 1, record->items);
    if (!values || values->size() <= record->item) return std::nullopt;
    return (*values)[record->item] != 0;
}

bool MixerControls::select(int index, bool on) const {
    const MixerRecord* record = recordOf(index, MixerRecordKind::Select);
    if (record == nullptr) return false;
    std::vector<std::uint32_t> values(record->items, 0);
    // Unless the control is a single choice, the other items' states must be read back first, or
    // writing the whole list would switch them off.
    if (record->selectorType != kControlMux) {
        const auto current = device_.read(record->controlId, 1, record->items);
        if (!current || current->size() < record->items) return false;
        values = *current;
        values.resize(record->items);
    }
    values[record->item] = on ? 1 : 0;
    return device_.write(record->controlId, 1, record->items, values);
}

std::vector<int> HandlersForChange(const MixerRecords& records, std::uint32_t controlId) {
    for (int i = 0; i < kMixerRecordCount; ++i) {
        const MixerRecord& record = records[static_cast<std::size_t>(i)];
        if (!record.found || record.controlId != controlId) continue;
        // Both selector records carry the same control id, so the lower index, the microphone's
        // 12, would match first and hide line-in; this branch returns both.
        if (i == kMicrophoneSelect || i == kLineInSelect) {
            std::vector<int> handlers;
            for (int selector : {kLineInSelect, kMicrophoneSelect}) {
                const MixerRecord& item = records[static_cast<std::size_t>(selector)];
                if (item.found && item.controlId == controlId) handlers.push_back(selector);
            }
            return handlers;
        }
        return {i};
    }
    return {};
}

} // namespace lumox::media
