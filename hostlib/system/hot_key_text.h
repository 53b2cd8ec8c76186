// Hot keys as text ("CTRL+ALT+Q") and back: the word of a shell link's hot key holds the virtual
// key in its low byte and the modifier flags (1 Shift, 2 Ctrl, 4 Alt, 8 extended key) in its high
// byte. Portable: the names of keys come from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumox::system {

inline constexpr std::uint8_t kHotKeyShift = 0x1;
inline constexpr std::uint8_t kHotKeyControl = 0x2;
inline constexpr std::uint8_t kHotKeyAlt = 0x4;
inline constexpr std::uint8_t kHotKeyExtended = 0x8;

struct HotKey {
    std::uint8_t modifiers = 0;  // the flags above
    std::uint8_t key = 0;        // virtual key; 0 when the text named none
    // The hot-key word; only meaningful when `complete()`.
    std::uint16_t word() const { return static_cast<std::uint16_t>(modifiers << 8 | key); }
    // A key and at least one modifier: what a link takes as its hot key.
    bool complete() const { return key != 0 && (modifiers & ~kHotKeyExtended) != 0; }
};

// Reads "ctrl+shift+f5": pieces split at '+' (empty ones skipped), compared without regard to
// case. Modifier names add their flag; "ins", "home" and "end" set the key and the extended flag;
// "num 0" ... "num 9" and "f1" ... "f12" set their key; any other piece gives its first character
// in upper case as the key. A later key replaces an earlier one.
HotKey ParseHotKeyText(std::string_view text);

// The name of a virtual key, told whether the extended flag is set ("Insert" rather than "Num 0").
using KeyNameFunction = std::function<std::string(std::uint8_t key, bool extended)>;

// "None" for 0; else the modifier names in the order CTRL, SHIFT, ALT joined by '+', then the
// key's name when the word has a key.
std::string HotKeyText(std::uint16_t word, const KeyNameFunction& keyName);

} // namespace lumox::system
