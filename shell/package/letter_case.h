// Letter case of ANSI (Windows-1252) text: packaged entry names, resource and module names
// compare without regard to it. Conversion to and from UTF-16 is the engine's code page layer.
#pragma once

#include <string_view>

namespace lumox::package {

// ASCII and the letters of Windows-1252.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
char upperCase(char c);

} // namespace lumox::package
