// Text in the system's ANSI code page, as the packaged records hand it to the player: UTF-16
// converted with the code page of the running system (Windows-1252 in the native build, which is
// what Wine gives the player with the C locale).
#pragma once

#include <string>
#include <string_view>

namespace lumox::package {

// Characters the code page lacks become '?'.
std::string ansiFromUtf16(std::u16string_view text);
std::u16string utf16FromAnsi(std::string_view text);

// Names of packaged entries compare without regard to letter case: ASCII and the letters of
// Windows-1252.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
char upperCase(char c);

} // namespace lumox::package
