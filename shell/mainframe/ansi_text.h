// Texts between the settings (ANSI in the system code page) and the control and COM (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace lumox::mainframe {

std::wstring wideFromAnsi(std::string_view text);
std::string ansiFromWide(std::wstring_view text);

} // namespace lumox::mainframe
