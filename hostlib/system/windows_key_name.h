// The name of a virtual key as Windows spells it (GetKeyNameTextA of its scan code), for
// HotKeyText in the win32 tree.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::system {

std::string WindowsKeyName(std::uint8_t key, bool extended);

} // namespace lumox::system
