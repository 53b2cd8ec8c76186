// Text in the system ANSI code page. The win32 build asks Windows; the native build uses
// Windows-1252, which is what the player sees under Wine with the C locale. Characters the code
// page cannot show become '?'.
#pragma once

#include <string>
#include <string_view>

namespace lumox {

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// The number of the ANSI code page (1252 natively).
unsigned AnsiCodePage();
// Whether the byte begins a two-byte character of that code page (never natively).
bool IsAnsiLeadByte(unsigned char byte);

} // namespace lumox
