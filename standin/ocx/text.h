// Conversions between the movie's UTF-8 texts and COM's UTF-16 strings.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace lumox::standin {

std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromBstr(BSTR text);
// A new BSTR (the caller owns it); nullptr only when memory is exhausted.
BSTR BstrFromUtf8(std::string_view text);

// "0x8000FFFF" and the like, for log lines.
std::string HexResult(HRESULT hr);

} // namespace lumox::standin
