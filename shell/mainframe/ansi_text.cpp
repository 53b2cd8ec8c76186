/*
 * Converts text in both directions in two passes: a first call measures the result, a second fills
 * a string of exactly that length. Empty input, or a measurement that fails, gives an empty
 * string.
 */
#include "shell/mainframe/ansi_text.h"

#include <windows.h>

namespace lumox::mainframe {

std::wstring wideFromAnsi(std::string_view text) {
    if (text.empty()) return {};
    // The explicit length means the result's size counts no terminator. A zero length is an error
    // to this call, hence the early return above.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string ansiFromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string ansi(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

} // namespace lumox::mainframe
