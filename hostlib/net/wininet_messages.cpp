#include "hostlib/net/wininet_messages.h"

#include <algorithm>
#include <string>

namespace lumox {
namespace {

std::string TrimmedEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string MessageFromTable(HMODULE module, DWORD code) {
    char* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                        (module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
    const DWORD length = FormatMessageA(flags, module, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    return TrimmedEnd(std::move(message));
}

// What the server last said, as WinInet kept it for this thread; empty when nothing.
std::string LastResponse(const WinInetHttp& api) {
    DWORD error = 0;
    DWORD length = 0;
    api.lastResponseInfo(&error, nullptr, &length);
    if (length == 0) return {};
    std::string text(length + 1, '\0');
    DWORD size = static_cast<DWORD>(text.size());
    if (!api.lastResponseInfo(&error, text.data(), &size)) return {};
    text.resize(std::min<std::size_t>(size, text.size()));
    return TrimmedEnd(std::move(text));
}

} // namespace

std::string WinInetErrorText(const WinInetHttp& api, DWORD code) {
    std::string message = MessageFromTable(api.library.module(), code);
    if (message.empty() && (code < INTERNET_ERROR_BASE || code > INTERNET_ERROR_LAST))
        message = MessageFromTable(nullptr, code);
    if (!message.empty()) return message + ".";
    message = "WinInet error " + std::to_string(code);
    if (const std::string response = api.ready() ? LastResponse(api) : std::string(); !response.empty())
        message += ": " + response;
    return message + ".";
}

} // namespace lumox
