// The portable pieces of the script menus: command-id allocation and the accelerators that
// captions name.
#include "engine/name_hash.h"
#include "hostlib/ui/command_map.h"
#include "hostlib/ui/menu_accelerators.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lumox::ui {
namespace {

// "n0", "n1", ... (built in two steps: GCC 12 warns falsely about "n" + std::to_string).
std::string NumberedName(int i) {
    std::string name = "n";
    name += std::to_string(i);
    return name;
}

// Names "n0", "n1", ... whose first candidates are all `candidate`, found with the hash.
std::vector<std::string> NamesOffered(std::uint16_t candidate, std::size_t count) {
    std::vector<std::string> names;
    for (int i = 0; names.size() < count; ++i) {
        const std::string name = NumberedName(i);
        if (FirstCommandCandidate(name) == candidate) names.push_back(name);
    }
    return names;
}

TEST(CommandMapTest, FirstIdComesFromTheNameHash) {
    for (const char* name : {"Save", "Open", "x", "", "\xE9t\xE9"}) {
        CommandMap map;
        EXPECT_EQ(map.add(name), kFirstHashedCommand + NameHash(name) % 191) << name;
        ASSERT_NE(map.nameOf(FirstCommandCandidate(name)), nullptr);
    }
}

TEST(CommandMapTest, CollidingNamesStepBy191ThenTheSequentialRangeInOrder) {
    // A residue whose chain is the longest that stays below 53999: 47000 + r + 191k.
    const std::uint16_t first = kFirstHashedCommand + 5;
    std::vector<std::uint16_t> chain;
    for (unsigned id = first; id < kHashedCommandBound; id += kHashedCommandStep) chain.push_back(static_cast<std::uint16_t>(id));
    const auto names = NamesOffered(first, chain.size() + 2);

    CommandMap map;
    std::vector<std::uint16_t> given;
    for (const auto& name : names) given.push_back(*map.add(name));
    for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(given[i], chain[i]) << names[i];
    EXPECT_EQ(given[1] - given[0], 191);
    EXPECT_EQ(given[chain.size()], kFirstSequentialCommand);
    EXPECT_EQ(given[chain.size() + 1], kFirstSequentialCommand + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(*map.nameOf(given[i]), names[i]);

    // A freed id is offered again before the later ones.
    map.remove(chain[1]);
    EXPECT_EQ(map.add(names[0]), chain[1]);
    map.remove(kFirstSequentialCommand);
    EXPECT_EQ(map.add(names[0]), kFirstSequentialCommand);
}

TEST(CommandMapTest, TheChainEndsBelow53999) {
    // 47123 + 191 * 36 = 53999: that candidate is never used.
    const std::uint16_t first = kFirstHashedCommand + 123;
    CommandMap map;
    std::set<std::uint16_t> given;
    for (const auto& name : NamesOffered(first, 38)) given.insert(*map.add(name));
    EXPECT_EQ(given.count(53999), 0u);
    EXPECT_EQ(*given.rbegin(), kFirstSequentialCommand + 1);
}

TEST(CommandMapTest, SameNameTwiceGetsTwoIdsAndAFullMapGivesNone) {
    CommandMap map;
    const auto a = map.add("Same"), b = map.add("Same");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(*map.nameOf(*a), "Same");
    EXPECT_EQ(*map.nameOf(*b), "Same");

    // Every id 47000 ... 53998 and 54000 ... 56998, filled with names of every residue.
    const std::size_t capacity = (kHashedCommandBound - kFirstHashedCommand) +
                                 (kLastSequentialCommand - kFirstSequentialCommand + 1);
    for (int i = 0; map.size() < capacity && i < 1000000; ++i) map.add(NumberedName(i));
    ASSERT_EQ(map.size(), capacity);
    EXPECT_FALSE(map.add("Other"));
    EXPECT_FALSE(map.add(""));
    EXPECT_EQ(map.nameOf(kLastSequentialCommand + 1), nullptr);
    map.remove(kLastSequentialCommand);
    EXPECT_EQ(map.add("Other"), kLastSequentialCommand);
}

TEST(MenuAcceleratorTest, TheTabPartOfACaption) {
    const struct {
        const char* caption;
        std::optional<MenuAccelerator> accelerator;
    } cases[] = {
        {"Save\tCTRL+S", MenuAccelerator{kAccelVirtualKey | kAccelControl, 'S'}},
        {"Save\tctrl+s", MenuAccelerator{kAccelVirtualKey | kAccelControl, 'S'}},
        {"Quit\tALT+SHIFT+Q", MenuAccelerator{kAccelVirtualKey | kAccelAlt | kAccelShift, 'Q'}},
        {"Help\tF1", MenuAccelerator{kAccelVirtualKey, 0x70}},
        {"Next\tCTRL+F12", MenuAccelerator{kAccelVirtualKey | kAccelControl, 0x7B}},
        {"Home\tHOME", MenuAccelerator{kAccelVirtualKey, 0x24}},
        {"A\tb\tc", MenuAccelerator{kAccelVirtualKey, 'B'}},  // the whole text after the first tab
        {"Save", std::nullopt},
        {"Save\t", std::nullopt},
        {"Save\tCTRL", std::nullopt},
        {"Save\tCTRL+SHIFT+", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AcceleratorOfCaption(c.caption), c.accelerator) << c.caption;
}

} // namespace
} // namespace lumox::ui
