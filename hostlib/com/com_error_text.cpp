#include "hostlib/com/com_error_text.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace lumox {
namespace {

struct KnownCode {
    HRESULT code;
    const wchar_t* name;
};

// Codes COM and automation servers commonly answer with, for which the system may have no text.
constexpr std::array kKnownCodes{
    KnownCode{static_cast<HRESULT>(0x80004001), L"Not implemented"},
    KnownCode{static_cast<HRESULT>(0x80004002), L"No such interface supported"},
    KnownCode{static_cast<HRESULT>(0x80004003), L"Invalid pointer"},
    KnownCode{static_cast<HRESULT>(0x80004004), L"Operation aborted"},
    KnownCode{static_cast<HRESULT>(0x80004005), L"Unspecified error"},
    KnownCode{static_cast<HRESULT>(0x8000FFFF), L"Catastrophic failure"},
    KnownCode{static_cast<HRESULT>(0x8001010E), L"The object was called on another thread"},
    KnownCode{static_cast<HRESULT>(0x80020001), L"Unknown interface"},
    KnownCode{static_cast<HRESULT>(0x80020003), L"Member not found"},
    KnownCode{static_cast<HRESULT>(0x80020004), L"Parameter not found"},
    KnownCode{static_cast<HRESULT>(0x80020005), L"Type mismatch"},
    KnownCode{static_cast<HRESULT>(0x80020006), L"Unknown name"},
    KnownCode{static_cast<HRESULT>(0x80020007), L"No named arguments"},
    KnownCode{static_cast<HRESULT>(0x80020008), L"Bad variable type"},
    KnownCode{static_cast<HRESULT>(0x80020009), L"Exception occurred"},
    KnownCode{static_cast<HRESULT>(0x8002000A), L"Out of present range"},
    KnownCode{static_cast<HRESULT>(0x8002000B), L"Invalid index"},
    KnownCode{static_cast<HRESULT>(0x8002000D), L"Memory is locked"},
    KnownCode{static_cast<HRESULT>(0x8002000E), L"Invalid number of parameters"},
    KnownCode{static_cast<HRESULT>(0x8002000F), L"Parameter not optional"},
    KnownCode{static_cast<HRESULT>(0x8002801D), L"Library not registered"},
    KnownCode{static_cast<HRESULT>(0x8002802B), L"Element not found"},
    KnownCode{static_cast<HRESULT>(0x80040110), L"Class does not support aggregation"},
    KnownCode{static_cast<HRESULT>(0x80040111), L"Class factory cannot supply the requested class"},
    KnownCode{static_cast<HRESULT>(0x80040154), L"Class not registered"},
    KnownCode{static_cast<HRESULT>(0x800401E3), L"Operation unavailable"},
    KnownCode{static_cast<HRESULT>(0x800401E4), L"Invalid syntax"},
    KnownCode{static_cast<HRESULT>(0x800401E5), L"No object for moniker"},
    KnownCode{static_cast<HRESULT>(0x800401EA), L"Moniker cannot open file"},
    KnownCode{static_cast<HRESULT>(0x800401F0), L"CoInitialize has not been called"},
    KnownCode{static_cast<HRESULT>(0x800401F3), L"Invalid class string"},
    KnownCode{static_cast<HRESULT>(0x80080005), L"Server execution failed"},
    // The run-time errors automation servers raise (FACILITY_CONTROL).
    KnownCode{static_cast<HRESULT>(0x800A0005), L"Invalid procedure call or argument"},
    KnownCode{static_cast<HRESULT>(0x800A0009), L"Subscript out of range"},
    KnownCode{static_cast<HRESULT>(0x800A000D), L"Type mismatch"},
    KnownCode{static_cast<HRESULT>(0x800A0034), L"Bad file name or number"},
    KnownCode{static_cast<HRESULT>(0x800A0035), L"File not found"},
    KnownCode{static_cast<HRESULT>(0x800A003A), L"File already exists"},
    KnownCode{static_cast<HRESULT>(0x800A003D), L"Disk full"},
    KnownCode{static_cast<HRESULT>(0x800A0046), L"Permission denied"},
    KnownCode{static_cast<HRESULT>(0x800A0047), L"Disk not ready"},
    KnownCode{static_cast<HRESULT>(0x800A004B), L"Path/File access error"},
    KnownCode{static_cast<HRESULT>(0x800A004C), L"Path not found"},
    KnownCode{static_cast<HRESULT>(0x800A01B6), L"Object doesn't support this property or method"},
    KnownCode{static_cast<HRESULT>(0x800A01C9), L"This key is already associated with an element of this collection"},
};

std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", buffer != nullptr ? length : 0);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring Hexadecimal(HRESULT hr) {
    wchar_t digits[16];
    std::swprintf(digits, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return digits;
}

std::wstring Text(BSTR b) { return std::wstring(b != nullptr ? b : L"", b != nullptr ? SysStringLen(b) : 0); }

} // namespace

std::wstring HresultText(HRESULT hr) {
    std::wstring text = SystemText(static_cast<DWORD>(hr));
    // A Win32 error wrapped as an HRESULT: the system knows the plain code.
    if (text.empty() && HRESULT_FACILITY(hr) == FACILITY_WIN32) text = SystemText(HRESULT_CODE(hr));
    if (!text.empty()) return text;
    for (const KnownCode& known : kKnownCodes) {
        if (known.code == hr) return std::wstring(known.name) + L" (" + Hexadecimal(hr) + L")";
    }
    return L"Unknown error (" + Hexadecimal(hr) + L")";
}

AutomationException::~AutomationException() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
}

std::wstring AutomationException::text() {
    if (info_.pfnDeferredFillIn != nullptr) {
        info_.pfnDeferredFillIn(&info_);
        info_.pfnDeferredFillIn = nullptr;
    }
    std::wstring description = Text(info_.bstrDescription);
    if (description.empty()) {
        // scrrun raises without any text: the code says what happened.
        const HRESULT code = FAILED(info_.scode) ? info_.scode : DISP_E_EXCEPTION;
        description = HresultText(code);
        if (!description.empty() && description.back() == L'.') description.pop_back();  // the format adds one
    }
    return Text(info_.bstrSource) + L":" + description + L". See also: " + Text(info_.bstrHelpFile) + L".";
}

} // namespace lumox
