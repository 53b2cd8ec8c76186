// The installed fonts of the screen, as EnumFontFamiliesExA lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumox::ui {

// The full name of every entry enumerated for the character set and the face name (empty: all
// faces), in enumeration order (a face is listed once per script it covers). None when the face
// name does not fit a LOGFONTA, or the list could not be made.
std::optional<std::vector<std::string>> InstalledFontNames(std::uint8_t charSet, const std::string& faceName);

} // namespace lumox::ui
