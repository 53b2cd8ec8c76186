/*
 * Parses two hexadecimal build settings into triple-DES keys at compile time and hands them out by
 * reference to constants that last as long as the program.
 */
#include "hostlib/crypto/builtin_keys.h"

#include <string_view>

namespace lumox::crypto {
namespace {

constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool isKeyText(std::string_view hex) {
    if (hex.size() != 48) return false;
    for (char c : hex) {
        if (hexValue(c) < 0) return false;
    }
    return true;
}

// Does no checking of its own: a -1 from hexValue would spoil the byte, so isKeyText must hold
// first. "a7" becomes 10 << 4 | 7 = 167.
constexpr TripleDesKey keyFromHex(std::string_view hex) {
    TripleDesKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = std::uint8_t(hexValue(hex[2 * i]) << 4 | hexValue(hex[2 * i + 1]));
    }
    return key;
}

// A setting of the wrong length or with another character stops the build here.
static_assert(isKeyText(LUMOX_DATA_KEY_HEX), "LUMOX_DATA_KEY must be 48 hexadecimal digits");
static_assert(isKeyText(LUMOX_LIST_KEY_HEX), "LUMOX_LIST_KEY must be 48 hexadecimal digits");

constexpr TripleDesKey kDataKey = keyFromHex(LUMOX_DATA_KEY_HEX);
constexpr TripleDesKey kListKey = keyFromHex(LUMOX_LIST_KEY_HEX);

} // namespace

const TripleDesKey& builtinDataKey() { return kDataKey; }
const TripleDesKey& builtinListKey() { return kListKey; }

} // namespace lumox::crypto
