// The system ANSI code page through Windows. Best-fit mapping is off, so a character the code
// page lacks becomes '?' instead of a look-alike ('/' for a full-width slash, say) that could
// change what a path or a command means.
#include "engine/platform/code_page.h"

#include <windows.h>

namespace lumox {

std::u16string AnsiToWide(std::string_view text) {
    if (text.empty()) return {};
    const int n = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), n, nullptr, 0);
    if (units <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), n, reinterpret_cast<wchar_t*>(wide.data()), units);
    return wide;
}

std::string WideToAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const auto* units = reinterpret_cast<const wchar_t*>(text.data());
    const int n = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, n, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, n, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

unsigned AnsiCodePage() { return GetACP(); }

bool IsAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE; }

} // namespace lumox
