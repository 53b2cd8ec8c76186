/*
 * Names a key by placing its scan code from bit 16 up, as in a key message's lParam, with bit 24
 * for extended keys; a failed lookup gives an empty string.
 */
#include "hostlib/system/windows_key_name.h"

#include <windows.h>

namespace lumox::system {

std::string WindowsKeyName(std::uint8_t key, bool extended) {
    const UINT scanCode = MapVirtualKeyA(key, 0);
    LONG keyData = static_cast<LONG>(scanCode << 16);
    if (extended) keyData |= 1L << 24;
    char name[128] = {};
    const int length = GetKeyNameTextA(keyData, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace lumox::system
