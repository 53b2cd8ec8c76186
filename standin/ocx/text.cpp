/*
 * Converts in two passes, one to measure and one to fill, with explicit lengths, so embedded null
 * characters survive and no terminator is counted.
 */
#include "standin/ocx/text.h"

namespace lumox::standin {

std::string Utf8FromWide(std::wstring_view text) {
    // The API fails on a length of 0, so empty text is answered here.
    if (text.empty())
        return {};
    // Measures in bytes: one UTF-16 unit such as U+00E9 needs 2.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

// COM treats a null BSTR as an empty string.
std::string Utf8FromBstr(BSTR text) { return text ? Utf8FromWide(std::wstring_view(text, SysStringLen(text))) : ""; }

BSTR BstrFromUtf8(std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    // Empty text gives a zero-length BSTR, not nullptr.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string HexResult(HRESULT hr) {
    // Needs 11 characters: "0x", eight digits and the terminator.
    char text[16];
    wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

} // namespace lumox::standin
