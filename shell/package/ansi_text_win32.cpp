// The ANSI code page of the running system.
#include "shell/package/ansi_text.h"

#include <windows.h>

namespace lumox::package {

// Converts in two calls, the first only measuring. The explicit length keeps a terminating NUL out
// of the count, so "abc" gives size 3.
std::string ansiFromUtf16(std::u16string_view text) {
    // The API treats a zero length as an error, so empty text returns early.
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = int(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, units, out.data(), size, nullptr, nullptr);
    return out;
}

// Measures, then fills, like ansiFromUtf16(); a failed measurement gives an empty string.
std::u16string utf16FromAnsi(std::string_view text) {
    if (text.empty()) return {};
    const int bytes = int(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
    if (size <= 0) return {};
    std::u16string out(std::size_t(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, reinterpret_cast<wchar_t*>(out.data()), size);
    return out;
}

} // namespace lumox::package
