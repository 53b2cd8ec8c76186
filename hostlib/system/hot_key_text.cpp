/*
 * Converts between hot-key text and the packed word, with both directions reading the same
 * modifier table. ParseHotKeyText cuts the text at '+' and hands each non-empty piece to
 * ReadPiece, which adds to one HotKey; HotKeyText takes the two bytes apart and asks the caller's
 * function for the key's name.
 */
#include "hostlib/system/hot_key_text.h"

#include <array>
#include <cctype>

namespace lumox::system {
namespace {

// Only `piece` is lowered, so the table names must be in lower case. The cast keeps bytes above
// 0x7F from reaching tolower as negative values, which is undefined.
bool SameWord(std::string_view piece, std::string_view name) {
    if (piece.size() != name.size()) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(piece[i])) != name[i]) return false;
    }
    return true;
}

struct NamedKey {
    std::string_view name;
    std::uint8_t key;
};

constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"num 0", 0x60}, {"num 1", 0x61}, {"num 2", 0x62}, {"num 3", 0x63}, {"num 4", 0x64}, {"num 5", 0x65},
    {"num 6", 0x66}, {"num 7", 0x67}, {"num 8", 0x68}, {"num 9", 0x69}, {"f1", 0x70},    {"f2", 0x71},
    {"f3", 0x72},    {"f4", 0x73},    {"f5", 0x74},    {"f6", 0x75},    {"f7", 0x76},    {"f8", 0x77},
    {"f9", 0x78},    {"f10", 0x79},   {"f11", 0x7A},   {"f12", 0x7B},
}};

constexpr std::array<NamedKey, 3> kExtendedKeys{{{"ins", 0x2D}, {"home", 0x24}, {"end", 0x23}}};

// The order here is the order of the names in HotKeyText.
constexpr std::array<NamedKey, 3> kModifiers{{{"ctrl", kHotKeyControl}, {"shift", kHotKeyShift}, {"alt", kHotKeyAlt}}};

void ReadPiece(std::string_view piece, HotKey& hotKey) {
    for (const NamedKey& modifier : kModifiers) {
        if (SameWord(piece, modifier.name)) {
            hotKey.modifiers |= modifier.key;
            return;
        }
    }
    for (const NamedKey& named : kExtendedKeys) {
        if (SameWord(piece, named.name)) {
            hotKey.key = named.key;
            // Later pieces do not clear this flag: "ctrl+ins+b" ends with key B and the flag still
            // set.
            hotKey.modifiers |= kHotKeyExtended;
            return;
        }
    }
    for (const NamedKey& named : kNamedKeys) {
        if (SameWord(piece, named.name)) {
            hotKey.key = named.key;
            return;
        }
    }
    // front() needs a non-empty piece, which the caller ensures. "f13" matches no name and becomes
    // 'F'.
    hotKey.key = static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(piece.front())));
}

} // namespace

HotKey ParseHotKeyText(std::string_view text) {
    HotKey hotKey;
    while (!text.empty()) {
        const std::size_t plus = text.find('+');
        const std::string_view piece = text.substr(0, plus);
        if (!piece.empty()) ReadPiece(piece, hotKey);
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    return hotKey;
}

std::string HotKeyText(std::uint16_t word, const KeyNameFunction& keyName) {
    if (word == 0) return "None";
    const auto modifiers = static_cast<std::uint8_t>(word >> 8);
    const auto key = static_cast<std::uint8_t>(word & 0xFF);
    std::string text;
    for (const NamedKey& modifier : kModifiers) {
        if ((modifiers & modifier.key) == 0) continue;
        if (!text.empty()) text += '+';
        for (const char c : modifier.name) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // 0x0800 has neither a named modifier nor a key, so its text is empty rather than "None".
    if (key != 0) {
        if (!text.empty()) text += '+';
        text += keyName(key, (modifiers & kHotKeyExtended) != 0);
    }
    return text;
}

} // namespace lumox::system
