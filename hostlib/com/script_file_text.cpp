#include "hostlib/com/script_file_text.h"

#include "engine/platform/code_page.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/com/com_error_text.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace lumox {
namespace {

std::wstring Utf8Text(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    if (units > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(), units);
    return text;
}

std::wstring Utf16Text(std::string_view bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

std::wstring DecodedText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8Text(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16Text(bytes.substr(2));
    const std::u16string wide = AnsiToWide(bytes);
    return std::wstring(wide.begin(), wide.end());
}

void Failed(std::wstring& failure, const std::wstring& path, const std::wstring& reason) {
    failure = L"Cannot read the script file \"" + path + L"\": " + reason;
}

} // namespace

std::optional<std::wstring> ReadScriptFileText(const std::wstring& path, std::wstring& failure, std::size_t limit) {
    if (path.empty() || path.find(L'\0') != std::wstring::npos) {
        Failed(failure, path, L"not a file name");
        return std::nullopt;
    }
    // A folder does not open without backup semantics: it fails here as access denied.
    framework::UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        Failed(failure, path, HresultText(HRESULT_FROM_WIN32(GetLastError())));
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        Failed(failure, path, HresultText(HRESULT_FROM_WIN32(GetLastError())));
        return std::nullopt;
    }
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit) {
        Failed(failure, path, L"larger than " + std::to_wstring(limit) + L" bytes");
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - done);
        if (!ReadFile(file.get(), bytes.data() + done, want, &read, nullptr)) {
            Failed(failure, path, HresultText(HRESULT_FROM_WIN32(GetLastError())));
            return std::nullopt;
        }
        if (read == 0) break;  // the file shrank while it was read
        done += read;
    }
    bytes.resize(done);
    return DecodedText(bytes);
}

} // namespace lumox
