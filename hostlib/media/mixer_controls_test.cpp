// The mixer walk and the control rules against a mixer described by a table: every line and
// control it has, and the values its controls hold. A uniform control answers as Wine's does:
// its one value, and 0 for any further channel asked.
#include "hostlib/media/mixer_controls.h"
#include "hostlib/media/mixer_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lumox::media {
namespace {

// A row of the line table; 0 in destinationId marks a destination, so a destination that has
// sources cannot itself have id 0.
struct FakeLine {
    std::uint32_t id;
    std::uint32_t componentType;
    std::uint32_t channels;
    std::uint32_t destinationId;  // 0 for a destination
};

// The defaults describe a per-channel control with the range 0 ... 65535; a non-empty list makes
// it a selector.
struct FakeControl {
    std::uint32_t id;
    std::uint32_t lineId;
    std::uint32_t type;
    std::uint32_t flags = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 65535;
    std::vector<MixerListItem> list = {};
};

// Answers the mixer calls from two fixed tables of lines and controls, and keeps written values
// and a write count as its changing state. Lookups scan the tables in order, so the first matching
// row wins and row order decides source and destination indexes.
class FakeMixer : public MixerDevice {
public:
    FakeMixer(std::vector<FakeLine> lines, std::vector<FakeControl> controls)
        : lines_(std::move(lines)), controls_(std::move(controls)) {}

    std::optional<MixerLine> destinationOfType(std::uint32_t type) override {
        std::uint32_t index = 0;
        for (const FakeLine& line : lines_) {
            if (line.destinationId != 0) continue;
            if (line.componentType == type) return describe(line, index);
            // Counts destinations only, so in FullLines the speakers are destination 0 and wave-in
            // is destination 1, whatever sources stand between them.
            ++index;
        }
        return std::nullopt;
    }
    std::optional<MixerLine> source(const MixerLine& destination, std::uint32_t index) override {
        std::uint32_t seen = 0;
        for (const FakeLine& line : lines_) {
            // The count moves only for lines of this destination, because && skips seen++ for the
            // others: source 1 of wave-in is kInLine, though it is the last of nine rows.
            if (line.destinationId == destination.id && seen++ == index) return describe(line, destination.destination);
        }
        return std::nullopt;
    }
    std::optional<MixerLine> lineById(std::uint32_t id) override {
        for (const FakeLine& line : lines_) {
            // The destination index is a plain 0 here because the walk reads only the component
            // type from this answer.
            if (line.id == id) return describe(line, 0);
        }
        return std::nullopt;
    }
    std::optional<MixerControl> controlOfType(std::uint32_t lineId, std::uint32_t type) override {
        const FakeControl* control = find([&](const FakeControl& c) { return c.lineId == lineId && c.type == type; });
        if (control == nullptr) return std::nullopt;
        return MixerControl{control->id, control->type, control->flags, control->minimum, control->maximum,
                            static_cast<std::uint32_t>(control->list.size())};
    }
    std::optional<std::vector<MixerListItem>> listText(std::uint32_t id, std::uint32_t items) override {
        const FakeControl* control = find([&](const FakeControl& c) { return c.id == id; });
        // An item count other than the list's own answers none, so the walk has to pass on the
        // count that controlOfType reported.
        if (control == nullptr || control->list.size() != items) return std::nullopt;
        return control->list;
    }
    std::optional<std::vector<std::uint32_t>> read(std::uint32_t id, std::uint32_t channels, std::uint32_t items) override {
        const FakeControl* control = find([&](const FakeControl& c) { return c.id == id; });
        if (control == nullptr) return std::nullopt;
        std::vector<std::uint32_t> values = stored(*control);
        // Pads with zeros, so a control never written reads 0 and a uniform one asked for two
        // channels gives {value, 0}. With items 0 the count is one value a channel.
        values.resize(static_cast<std::size_t>(channels) * std::max<std::uint32_t>(items, 1), 0);
        return values;
    }
    bool write(std::uint32_t id, std::uint32_t channels, std::uint32_t items, const std::vector<std::uint32_t>& values) override {
        const FakeControl* control = find([&](const FakeControl& c) { return c.id == id; });
        // Demands exactly channels × items values, so a caller that sizes its vector wrongly fails
        // the test instead of being padded.
        if (control == nullptr || values.size() != static_cast<std::size_t>(channels) * std::max<std::uint32_t>(items, 1))
            return false;
        for (std::uint32_t v : values) {
            // Selectors are exempt from the range check, their values being on/off flags, one for
            // each item.
            if (control->list.empty() && (v < control->minimum || v > control->maximum)) return false;
        }
        std::vector<std::uint32_t> kept = values;
        // Whatever the channel count written, a uniform control keeps the first value alone.
        if (control->flags & kControlUniform) kept.resize(1);
        values_[id] = kept;
        ++writes;
        return true;
    }

    // What a control holds, as the mixer keeps it (a uniform control: one value).
    std::vector<std::uint32_t> stored(const FakeControl& control) {
        auto found = values_.find(control.id);
        return found != values_.end() ? found->second : std::vector<std::uint32_t>{};
    }
    // Gives raw access by control id, and creates an empty entry for an id not written so far.
    std::vector<std::uint32_t>& values(std::uint32_t id) { return values_[id]; }

    int writes = 0;

private:
    template <typename Match>
    const FakeControl* find(Match match) const {
        for (const FakeControl& control : controls_) {
            if (match(control)) return &control;
        }
        return nullptr;
    }
    MixerLine describe(const FakeLine& line, std::uint32_t destination) const {
        std::uint32_t connections = 0;
        // Each comparison adds 1 or 0: the speakers of FullLines count five connections, wave-in
        // two, and a source none.
        for (const FakeLine& other : lines_) connections += other.destinationId == line.id && line.destinationId == 0;
        return MixerLine{line.id, destination, line.componentType, line.channels, connections};
    }

    std::vector<FakeLine> lines_;
    std::vector<FakeControl> controls_;
    std::map<std::uint32_t, std::vector<std::uint32_t>> values_;
};

// A mixer with every source the records name: speakers with five sources, and a wave-in
// destination whose selector is of `selectorType`, its items listed as `items`.
constexpr std::uint32_t kSpeakers = 1, kWave = 2, kSynth = 3, kCD = 4, kLine = 5, kMic = 6;
constexpr std::uint32_t kWaveIn = 10, kInMic = 11, kInLine = 12, kSelector = 40;

std::vector<FakeLine> FullLines() {
    return {
        {kSpeakers, kDestinationSpeakers, 2, 0},
        {kWave, kSourceWaveOut, 1, kSpeakers},
        {kSynth, kSourceSynthesizer, 2, kSpeakers},
        {kCD, kSourceCompactDisc, 2, kSpeakers},
        {kLine, kSourceLine, 2, kSpeakers},
        {kMic, kSourceMicrophone, 1, kSpeakers},
        {kWaveIn, kDestinationWaveIn, 2, 0},
        {kInMic, kSourceMicrophone, 1, kWaveIn},
        {kInLine, kSourceLine, 2, kWaveIn},
    };
}

// The ranges make the arithmetic visible: 0 ... 100 on the synthesizer lets raw equal percent, 100
// ... 200 on the recording line-in shows the offset, and the CD's equal bounds take the zero-range
// path.
std::vector<FakeControl> FullControls(std::uint32_t selectorType, std::vector<MixerListItem> items) {
    return {
        // Control id 0 is a control like any other.
        {0, kSpeakers, kControlMute, kControlUniform, 0, 1},
        {20, kSpeakers, kControlVolume, kControlUniform},
        {21, kWave, kControlMute, 0, 0, 1},
        {22, kWave, kControlVolume},
        {23, kSynth, kControlMute, 0, 0, 1},
        {24, kSynth, kControlVolume, 0, 0, 100},
        {25, kCD, kControlMute, 0, 0, 1},
        {26, kCD, kControlVolume, 0, 5, 5},  // equal bounds
        {27, kLine, kControlMute, 0, 0, 1},
        {28, kLine, kControlVolume},
        {29, kMic, kControlMute, 0, 0, 1},
        {30, kMic, kControlVolume},
        {kSelector, kWaveIn, selectorType, 0, 0, 1, std::move(items)},
        {41, kInMic, kControlVolume},
        {42, kInLine, kControlVolume, 0, 100, 200},
    };
}

// Line-in comes first here although its record number is the higher one, so an item index cannot
// be confused with record order.
std::vector<MixerListItem> ItemsByLine() { return {{kInLine, "Line"}, {kInMic, "Mic"}}; }

FakeMixer FullMixer(std::uint32_t selectorType = kControlMux, std::vector<MixerListItem> items = ItemsByLine()) {
    return FakeMixer(FullLines(), FullControls(selectorType, std::move(items)));
}

TEST(MixerWalk, FindsEverySixteenRecordsOnTheirLines) {
    FakeMixer mixer = FullMixer();
    const MixerRecords records = FindMixerRecords(mixer);
    struct Expected { std::uint32_t controlId; std::uint32_t channels; bool uniform; };
    const Expected expected[kMixerRecordCount] = {
        {0, 2, true}, {20, 2, true}, {21, 1, false}, {22, 1, false}, {23, 2, false}, {24, 2, false},
        {25, 2, false}, {26, 2, false}, {27, 2, false}, {28, 2, false}, {29, 1, false}, {30, 1, false},
        {kSelector, 2, false}, {41, 1, false}, {kSelector, 2, false}, {42, 2, false},
    };
    // Expected rows follow record order. Records 12 and 14 share the selector's id and take the
    // two channels of wave-in itself, while recording volumes take the channels of their source
    // lines.
    for (int i = 0; i < kMixerRecordCount; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const MixerRecord& record = records[static_cast<std::size_t>(i)];
        EXPECT_TRUE(record.found);
        EXPECT_EQ(record.kind, KindOf(i));
        EXPECT_EQ(record.controlId, expected[i].controlId);
        EXPECT_EQ(record.channels, expected[i].channels);
        EXPECT_EQ(record.uniform, expected[i].uniform);
    }
    EXPECT_EQ(records[kMicrophoneSelect].item, 1u);
    EXPECT_EQ(records[kLineInSelect].item, 0u);
    EXPECT_EQ(records[kRecordingLineInVolume].minimum, 100);
    EXPECT_EQ(records[kRecordingLineInVolume].maximum, 200);
}

// The layout of Wine's null ALSA device: speakers with a wave-out source and nothing else.
TEST(MixerWalk, MissingLinesAndControlsAreNotFound) {
    FakeMixer mixer({{kSpeakers, kDestinationSpeakers, 2, 0}, {kWave, kSourceWaveOut, 1, kSpeakers}},
                    {{0, kSpeakers, kControlMute, kControlUniform, 0, 1}, {20, kSpeakers, kControlVolume, kControlUniform},
                     {22, kWave, kControlVolume}});
    const MixerRecords records = FindMixerRecords(mixer);
    for (int i = 0; i < kMixerRecordCount; ++i) {
        // Wave mute stays unfound because the wave-out line has a volume control only, and the
        // recording records fail at the absent wave-in destination.
        const bool expected = i == kMasterMute || i == kMasterVolume || i == kWaveVolume;
        EXPECT_EQ(records[static_cast<std::size_t>(i)].found, expected) << "record " << i;
    }
    // The two indexes just outside the valid range come back unfound without touching the table of
    // places.
    EXPECT_FALSE(FindMixerRecord(mixer, -1).found);
    EXPECT_FALSE(FindMixerRecord(mixer, kMixerRecordCount).found);
}

TEST(MixerWalk, SelectorItemsMatchByLineTypeThenByName) {
    struct Case {
        const char* what;
        std::vector<MixerListItem> items;
        std::optional<std::uint32_t> microphone, lineIn;
    };
    const Case cases[] = {
        // The type wins over a name that says otherwise.
        {"by line", {{kInMic, "Line In"}, {kInLine, "Microphone"}}, 0, 1},
        // Items whose lines are unknown fall back to the exact names.
        {"by name", {{999, "Line In"}, {998, "Microphone"}}, 1, 0},
        {"names must match exactly", {{999, "microphone"}, {998, "Line In "}}, std::nullopt, std::nullopt},
        {"no items", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMixer mixer = FullMixer(kControlMixer, c.items);
        const MixerRecord microphone = FindMixerRecord(mixer, kMicrophoneSelect);
        const MixerRecord lineIn = FindMixerRecord(mixer, kLineInSelect);
        // An item means something only in a found record, so an unfound one is compared as none.
        EXPECT_EQ(microphone.found ? std::optional(microphone.item) : std::nullopt, c.microphone);
        EXPECT_EQ(lineIn.found ? std::optional(lineIn.item) : std::nullopt, c.lineIn);
    }
}

// A multiple-choice selector is preferred to a single choice on the same line.
TEST(MixerWalk, PrefersTheMultipleChoiceSelector) {
    std::vector<FakeControl> controls = FullControls(kControlMux, ItemsByLine());
    // The multiple choice is appended after the single choice, so table order cannot be what makes
    // it win.
    controls.push_back({50, kWaveIn, kControlMixer, 0, 0, 1, ItemsByLine()});
    FakeMixer mixer(FullLines(), controls);
    const MixerRecord record = FindMixerRecord(mixer, kLineInSelect);
    EXPECT_EQ(record.controlId, 50u);
    EXPECT_EQ(record.selectorType, kControlMixer);
}

TEST(MixerPercent, ConvertsBothWaysWithoutOverflowOrDivisionByZero) {
    struct Case { std::int64_t raw, minimum, maximum, percent; };
    const Case reads[] = {
        {0, 0, 65535, 0}, {65535, 0, 65535, 100}, {32767, 0, 65535, 49}, {150, 100, 200, 50},
        {0xFFFFFFFF, 0, 0xFFFFFFFF, 100}, {5, 5, 5, 0}, {7, 9, 3, 0},
    };
    // The expected percent drops the fraction: 32767 × 100 / 65535 is just under 50, so 49. With
    // raw 0xFFFFFFFF the product needs more than 32 bits, which the 64-bit arithmetic holds.
    for (const Case& c : reads) EXPECT_EQ(PercentOf(c.raw, c.minimum, c.maximum), c.percent) << c.raw;
    const Case writes[] = {
        {32767, 0, 65535, 50}, {65535, 0, 65535, 100}, {100, 100, 200, 0}, {0xFFFFFFFF, 0, 0xFFFFFFFF, 100},
        {5, 5, 5, 50},
    };
    // Here percent is the input and raw the expected result; 50 in 5 ... 5 gives 0 + 5.
    for (const Case& c : writes) EXPECT_EQ(RawOf(c.percent, c.minimum, c.maximum), c.raw) << c.percent;
}

TEST(MixerControls, VolumesInPercentByChannels) {
    FakeMixer mixer = FullMixer();
    const MixerRecords records = FindMixerRecords(mixer);
    // Holds references to both the mixer and the records, so they are declared first and outlive
    // it.
    const MixerControls controls(mixer, records);
    using Percents = std::vector<std::int64_t>;

    // A uniform stereo line keeps one value, which reads for both channels.
    ASSERT_TRUE(controls.setVolume(kMasterVolume, {50}));
    EXPECT_EQ(mixer.values(20), std::vector<std::uint32_t>{32767});
    EXPECT_EQ(controls.volume(kMasterVolume), Percents({49, 49}));

    // A per-channel stereo line: one percent for both, two for left and right.
    ASSERT_TRUE(controls.setVolume(kMidiVolume, {30}));
    // With the range 0 ... 100 the raw values are the percents themselves, and each channel has
    // its own.
    EXPECT_EQ(mixer.values(24), (std::vector<std::uint32_t>{30, 30}));
    ASSERT_TRUE(controls.setVolume(kMidiVolume, {10, 90}));
    EXPECT_EQ(controls.volume(kMidiVolume), Percents({10, 90}));

    // A mono line reads one percent; bounds other than 0 are honoured.
    ASSERT_TRUE(controls.setVolume(kWaveVolume, {100}));
    EXPECT_EQ(controls.volume(kWaveVolume), Percents({100}));
    ASSERT_TRUE(controls.setVolume(kRecordingLineInVolume, {25, 75}));
    // 25 percent of a span of 100 is 25, plus the minimum of 100 makes 125; 75 makes 175 likewise.
    EXPECT_EQ(mixer.values(42), (std::vector<std::uint32_t>{125, 175}));

    // Equal bounds read 0 and write the one value there is.
    EXPECT_EQ(controls.volume(kCDVolume), Percents({0, 0}));

    // Out of range, too many or no percents: nothing written.
    const int writes = mixer.writes;
    // {50, 101} shows that one bad percent rejects the whole call, the good one included.
    for (const Percents& bad : {Percents{101}, Percents{-1}, Percents{50, 101}, Percents{}, Percents{1, 2, 3}}) {
        EXPECT_FALSE(controls.setVolume(kMidiVolume, bad));
    }
    // Comparing the write count catches even a write that would have stored the same values.
    EXPECT_EQ(mixer.writes, writes);
    EXPECT_EQ(controls.volume(kMidiVolume), Percents({10, 90}));

    // Other kinds and unknown records answer nothing.
    EXPECT_EQ(controls.volume(kMasterMute), std::nullopt);
    // 1 is a valid percent, so the refusal comes from the record's kind.
    EXPECT_FALSE(controls.setVolume(kMicrophoneSelect, {1}));
    EXPECT_EQ(controls.volume(kMixerRecordCount), std::nullopt);
}

TEST(MixerControls, MuteSwitches) {
    FakeMixer mixer = FullMixer();
    const MixerRecords records = FindMixerRecords(mixer);
    const MixerControls controls(mixer, records);
    // True has to come first: a control never written reads 0 as well, so false alone would prove
    // nothing.
    for (bool muted : {true, false}) {
        ASSERT_TRUE(controls.setMute(kMasterMute, muted));
        EXPECT_EQ(controls.mute(kMasterMute), muted);
        EXPECT_EQ(mixer.values(0), std::vector<std::uint32_t>{muted ? 1u : 0u});
    }
    EXPECT_EQ(controls.mute(kMasterVolume), std::nullopt);

    FakeMixer bare({{kSpeakers, kDestinationSpeakers, 2, 0}}, {});
    const MixerRecords none = FindMixerRecords(bare);
    const MixerControls absent(bare, none);
    // The speakers exist but have no controls, so the record is unfound and no device call is
    // made.
    EXPECT_EQ(absent.mute(kMasterMute), std::nullopt);
    EXPECT_FALSE(absent.setMute(kMasterMute, true));
}

TEST(MixerControls, SingleChoiceSelectsOneSourceAlone) {
    FakeMixer mixer = FullMixer(kControlMux);
    const MixerRecords records = FindMixerRecords(mixer);
    const MixerControls controls(mixer, records);
    ASSERT_TRUE(controls.select(kMicrophoneSelect, true));
    EXPECT_EQ(controls.selected(kMicrophoneSelect), true);
    ASSERT_TRUE(controls.select(kLineInSelect, true));
    EXPECT_EQ(controls.selected(kLineInSelect), true);
    EXPECT_EQ(controls.selected(kMicrophoneSelect), false);
    // Item 0 is line-in: selecting it cleared the 1 that the microphone had at position 1.
    EXPECT_EQ(mixer.values(kSelector), (std::vector<std::uint32_t>{1, 0}));
}

TEST(MixerControls, MultipleChoiceChangesOnlyItsItem) {
    FakeMixer mixer = FullMixer(kControlMixer);
    const MixerRecords records = FindMixerRecords(mixer);
    const MixerControls controls(mixer, records);
    ASSERT_TRUE(controls.select(kMicrophoneSelect, true));
    ASSERT_TRUE(controls.select(kLineInSelect, true));
    // The second select read {0, 1} back first and changed position 0 alone.
    EXPECT_EQ(mixer.values(kSelector), (std::vector<std::uint32_t>{1, 1}));
    ASSERT_TRUE(controls.select(kMicrophoneSelect, false));
    EXPECT_EQ(controls.selected(kMicrophoneSelect), false);
    EXPECT_EQ(controls.selected(kLineInSelect), true);
    EXPECT_EQ(controls.selected(kMasterMute), std::nullopt);
}

TEST(MixerDispatch, ChangesCallHandlersInRecordOrder) {
    FakeMixer mixer = FullMixer();
    const MixerRecords records = FindMixerRecords(mixer);
    struct Case { std::uint32_t controlId; std::vector<int> handlers; };
    const Case cases[] = {
        {0, {kMasterMute}},
        {20, {kMasterVolume}},
        {30, {kMicrophoneVolume}},
        {41, {kRecordingMicrophoneVolume}},
        {kSelector, {kLineInSelect, kMicrophoneSelect}},
        {999, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(HandlersForChange(records, c.controlId), c.handlers) << c.controlId;

    // Control ids of records that were not found call nothing.
    FakeMixer bare({{kSpeakers, kDestinationSpeakers, 2, 0}}, {});
    // Id 0 is a real control in the full mixer, so the found flag, not a nonzero id, has to keep
    // unfound records from matching.
    EXPECT_TRUE(HandlersForChange(FindMixerRecords(bare), 0).empty());
}

} // namespace
} // namespace lumox::media
