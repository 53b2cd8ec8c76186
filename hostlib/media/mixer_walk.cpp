/*
 * Locates the mixer control behind a record number by following a fixed table from destination
 * line to source line to control. FindMixerRecord starts from an empty record and marks it found
 * only when the last lookup succeeds, so a missing line or control along the way leaves it
 * unfound. Selector records take a side path that also matches one item of the control's list,
 * while mute and volume records need only the control.
 */
#include "hostlib/media/mixer_walk.h"

namespace lumox::media {
namespace {

// Where a record's control sits: a destination, optionally one of its sources, and the control
// type (for a selector, the source its item stands for and the item's fallback name).
struct RecordPlace {
    MixerRecordKind kind;
    std::uint32_t destination;
    std::uint32_t source;  // 0: the destination line itself
    const char* itemName = nullptr;
};

constexpr MixerRecordKind kMute = MixerRecordKind::Mute;
constexpr MixerRecordKind kVolume = MixerRecordKind::Volume;
constexpr MixerRecordKind kSelect = MixerRecordKind::Select;

// Rows are indexed by record number, so their order must not change: rows 12 and 14 are the two
// items of the recording selector.
constexpr std::array<RecordPlace, kMixerRecordCount> kPlaces{{
    {kMute, kDestinationSpeakers, 0},
    {kVolume, kDestinationSpeakers, 0},
    {kMute, kDestinationSpeakers, kSourceWaveOut},
    {kVolume, kDestinationSpeakers, kSourceWaveOut},
    {kMute, kDestinationSpeakers, kSourceSynthesizer},
    {kVolume, kDestinationSpeakers, kSourceSynthesizer},
    {kMute, kDestinationSpeakers, kSourceCompactDisc},
    {kVolume, kDestinationSpeakers, kSourceCompactDisc},
    {kMute, kDestinationSpeakers, kSourceLine},
    {kVolume, kDestinationSpeakers, kSourceLine},
    {kMute, kDestinationSpeakers, kSourceMicrophone},
    {kVolume, kDestinationSpeakers, kSourceMicrophone},
    {kSelect, kDestinationWaveIn, kSourceMicrophone, "Microphone"},
    {kVolume, kDestinationWaveIn, kSourceMicrophone},
    {kSelect, kDestinationWaveIn, kSourceLine, "Line In"},
    {kVolume, kDestinationWaveIn, kSourceLine},
}};

std::optional<MixerLine> SourceOfType(MixerDevice& device, const MixerLine& destination, std::uint32_t type) {
    for (std::uint32_t i = 0; i < destination.connections; ++i) {
        // A source the device cannot describe is skipped, not taken as the end of the list.
        const std::optional<MixerLine> line = device.source(destination, i);
        if (line && line->componentType == type) return line;
    }
    return std::nullopt;
}

void TakeControl(MixerRecord& record, const MixerControl& control, std::uint32_t channels) {
    record.found = true;
    record.controlId = control.id;
    record.channels = channels;
    record.minimum = control.minimum;
    record.maximum = control.maximum;
    record.uniform = (control.flags & kControlUniform) != 0;
}

// The recording selector's item for a source: the first whose line has the source's type, else
// the first named exactly as the source's usual name.
std::optional<std::uint32_t> SelectorItem(MixerDevice& device, const std::vector<MixerListItem>& list,
                                          const RecordPlace& place) {
    // Every item's line type is tried before any name, so a name match never beats a type match on
    // a later item.
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        const std::optional<MixerLine> line = device.lineById(list[i].lineId);
        if (line && line->componentType == place.source) return i;
    }
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        if (list[i].name == place.itemName) return i;
    }
    return std::nullopt;
}

void FindSelector(MixerDevice& device, const MixerLine& destination, const RecordPlace& place, MixerRecord& record) {
    // One control type is asked for at a time, and the single choice only if the multiple choice
    // is absent.
    std::optional<MixerControl> control = device.controlOfType(destination.id, kControlMixer);
    if (!control) control = device.controlOfType(destination.id, kControlMux);
    if (!control || control->items == 0) return;
    const auto list = device.listText(control->id, control->items);
    if (!list) return;
    const std::optional<std::uint32_t> item = SelectorItem(device, *list, place);
    // MixerControls uses item as an index into a vector of items values, so an index beyond the
    // control's own count must leave the record unfound.
    if (!item || *item >= control->items) return;
    TakeControl(record, *control, destination.channels);
    // Has to follow TakeControl, which sets uniform from the control's flags.
    record.uniform = false;
    record.selectorType = control->type;
    record.lineId = destination.id;
    record.items = control->items;
    record.item = *item;
}

} // namespace

// Does no range check, so the index must lie in 0 ... kMixerRecordCount - 1.
MixerRecordKind KindOf(int index) { return kPlaces[static_cast<std::size_t>(index)].kind; }

MixerRecord FindMixerRecord(MixerDevice& device, int index) {
    MixerRecord record;
    if (index < 0 || index >= kMixerRecordCount) return record;
    const RecordPlace& place = kPlaces[static_cast<std::size_t>(index)];
    record.kind = place.kind;
    const std::optional<MixerLine> destination = device.destinationOfType(place.destination);
    if (!destination) return record;
    if (place.kind == kSelect) {
        FindSelector(device, *destination, place, record);
        return record;
    }
    std::optional<MixerLine> line = destination;
    // Channels are later taken from the line chosen here, so a mono wave-out under stereo speakers
    // yields 1, not 2.
    if (place.source != 0) line = SourceOfType(device, *destination, place.source);
    if (!line) return record;
    const std::optional<MixerControl> control =
        device.controlOfType(line->id, place.kind == kMute ? kControlMute : kControlVolume);
    if (control) TakeControl(record, *control, line->channels);
    return record;
}

MixerRecords FindMixerRecords(MixerDevice& device) {
    MixerRecords records;
    for (int i = 0; i < kMixerRecordCount; ++i) records[static_cast<std::size_t>(i)] = FindMixerRecord(device, i);
    return records;
}

} // namespace lumox::media
