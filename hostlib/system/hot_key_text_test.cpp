// Text to hot key as a table of cases, and the hot key back to text with a key-name table of
// the test's own (the Windows names are tried under Wine by the Shortcut tests).
#include "hostlib/system/hot_key_text.h"

#include <gtest/gtest.h>

#include <map>

namespace lumox::system {
namespace {

struct ParseCase {
    const char* text;
    std::uint8_t modifiers;
    std::uint8_t key;
    bool complete;
};

TEST(HotKeyText, TextToHotKey) {
    const ParseCase cases[] = {
        {"ctrl+alt+q", kHotKeyControl | kHotKeyAlt, 'Q', true},
        {"CTRL+Alt+Q", kHotKeyControl | kHotKeyAlt, 'Q', true},
        {"sHiFt+a", kHotKeyShift, 'A', true},
        {"shift+ins", kHotKeyShift | kHotKeyExtended, 0x2D, true},
        {"alt+HOME", kHotKeyAlt | kHotKeyExtended, 0x24, true},
        {"alt+end", kHotKeyAlt | kHotKeyExtended, 0x23, true},
        {"ctrl+num 0", kHotKeyControl, 0x60, true},
        {"ctrl+NUM 9", kHotKeyControl, 0x69, true},
        {"alt+f1", kHotKeyAlt, 0x70, true},
        {"shift+F12", kHotKeyShift, 0x7B, true},
        {"ctrl+5", kHotKeyControl, '5', true},
        {"ctrl+a+b", kHotKeyControl, 'B', true},         // a later key replaces an earlier one
        {"ctrl+ins+b", kHotKeyControl | kHotKeyExtended, 'B', true},
        {"++ctrl++x+", kHotKeyControl, 'X', true},        // empty pieces are skipped
        {"ctrl+xyz", kHotKeyControl, 'X', true},          // the first character of an unknown piece
        {"ctrl+f13", kHotKeyControl, 'F', true},
        {"q", 0, 'Q', false},                             // a key without a modifier
        {"ins", kHotKeyExtended, 0x2D, false},            // the extended flag is no modifier
        {"ctrl", kHotKeyControl, 0, false},
        {"ctrl+shift+alt", kHotKeyControl | kHotKeyShift | kHotKeyAlt, 0, false},
        {"", 0, 0, false},
        {"+", 0, 0, false},
    };
    for (const ParseCase& c : cases) {
        const HotKey hotKey = ParseHotKeyText(c.text);
        EXPECT_EQ(hotKey.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(hotKey.key, c.key) << c.text;
        EXPECT_EQ(hotKey.complete(), c.complete) << c.text;
    }
    EXPECT_EQ(ParseHotKeyText("ctrl+alt+q").word(), 0x0651);
}

TEST(HotKeyText, HotKeyToText) {
    const std::map<std::pair<int, bool>, std::string> names{
        {{'Q', false}, "Q"}, {{0x2D, true}, "Insert"}, {{0x2D, false}, "Num 0"}, {{0x70, false}, "F1"}};
    const KeyNameFunction keyName = [&](std::uint8_t key, bool extended) { return names.at({key, extended}); };
    const struct {
        std::uint16_t word;
        const char* text;
    } cases[] = {
        {0, "None"},
        {0x0651, "CTRL+ALT+Q"},
        {0x0751, "CTRL+SHIFT+ALT+Q"},
        {0x092D, "SHIFT+Insert"},
        {0x012D, "SHIFT+Num 0"},
        {0x0070, "F1"},
        {0x0200, "CTRL"},
        {0x0800, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HotKeyText(c.word, keyName), c.text) << c.word;
}

} // namespace
} // namespace lumox::system
