/*
 * Feeds hand-written action bytes to ReadActions and checks the decoded list. One sample program
 * serves both the full read and the cuts at every length; short extra inputs cover signs, another
 * value type and bad lengths.
 */
#include <gtest/gtest.h>

#include "standin/core/action_reader.h"

namespace lumox::standin {
namespace {

// Takes ints so that character and number literals can stand in one list without casts; each keeps
// its low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// Push "a", 42; SetVariable; GetURL "u","t"; an unknown long record; Play; Stop; GotoFrame 2; End.
const std::vector<std::uint8_t> kProgram = Bytes({
    0x96, 0x08, 0x00, 0x00, 'a', 0x00, 0x07, 42, 0, 0, 0,
    0x1D,
    0x83, 0x04, 0x00, 'u', 0, 't', 0,
    0x8B, 0x02, 0x00, 0xEE, 0xEE,
    0x06, 0x07,
    0x81, 0x02, 0x00, 0x02, 0x00,
    0x00,
    0x06, // after End: never read
});

TEST(StandinActions, ReadsTheSubsetAndSkipsTheRestByLength) {
    const std::vector<Action> actions = ReadActions(kProgram);
    // Seven records come before End; neither End nor the Play after it gives an entry.
    ASSERT_EQ(actions.size(), 7u);
    EXPECT_EQ(actions[0].kind, Action::Push);
    EXPECT_EQ(actions[0].values, (std::vector<std::string>{"a", "42"}));
    EXPECT_EQ(actions[1].kind, Action::SetVariable);
    EXPECT_EQ(actions[2].kind, Action::GetUrl);
    EXPECT_EQ(actions[2].values, (std::vector<std::string>{"u", "t"}));
    EXPECT_EQ(actions[3].kind, Action::Skipped);
    EXPECT_EQ(actions[3].note, "action 0x8B is not supported");
    EXPECT_EQ(actions[4].kind, Action::Play);
    EXPECT_EQ(actions[5].kind, Action::Stop);
    EXPECT_EQ(actions[6].kind, Action::GotoFrame);
    EXPECT_EQ(actions[6].frame, 2);
}

TEST(StandinActions, NegativeIntegersAndOtherPushTypes) {
    const auto actions = ReadActions(Bytes({0x96, 0x05, 0x00, 0x07, 0xF9, 0xFF, 0xFF, 0xFF,
                                            0x96, 0x02, 0x00, 0x05, 0x01}));
    // The value type is unsupported but the record's length is good, so the second Push still gets
    // an entry.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].values, std::vector<std::string>{"-7"});
    EXPECT_EQ(actions[1].kind, Action::Skipped);
    EXPECT_EQ(actions[1].note, "Push of value type 5");
}

TEST(StandinActions, TruncationAtEveryByteNeverReadsPastTheEnd) {
    for (std::size_t length = 0; length < kProgram.size(); ++length) {
        const std::vector<std::uint8_t> prefix(kProgram.begin(), kProgram.begin() + static_cast<std::ptrdiff_t>(length));
        const std::vector<Action> actions = ReadActions(prefix);
        // A cut inside a record drops that record, so the list can only get shorter.
        EXPECT_LE(actions.size(), 7u);
        for (const Action& action : actions)
            if (action.kind == Action::GetUrl) {
                EXPECT_EQ(action.values.size(), 2u);
            }
    }
    // A record length beyond the data, and a string without its end.
    EXPECT_TRUE(ReadActions(Bytes({0x96, 0xFF, 0xFF, 0x00, 'a'})).empty());
    // Here the length of 2 fits the data and only the string lacks its zero byte, so the record is
    // kept as skipped; above, the record itself overran and nothing was returned.
    const auto open = ReadActions(Bytes({0x96, 0x02, 0x00, 0x00, 'a'}));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].kind, Action::Skipped);
}

} // namespace
} // namespace lumox::standin
