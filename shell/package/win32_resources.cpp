/*
 * Looks up a module's resources, copies them into owned bytes, and keeps the last failure's code
 * to turn into text on request.
 */
#include "shell/package/win32_resources.h"

#include <string>

namespace lumox::package {

std::optional<Bytes> Win32Resources::find(std::string_view type, std::string_view name) {
    // The views need not end in a null, which FindResourceA requires.
    const std::string typeText(type), nameText(name);
    HRSRC info = FindResourceA(module_, nameText.c_str(), typeText.c_str());
    if (!info) {
        // Saved at once, before another system call can overwrite it.
        lastError_ = GetLastError();
        return std::nullopt;
    }
    const DWORD size = SizeofResource(module_, info);
    HGLOBAL handle = LoadResource(module_, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data) {
        lastError_ = GetLastError();
        return std::nullopt;
    }
    // Resource memory belongs to the module; nothing to release.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

std::string Win32Resources::lastError() const { return systemMessage(lastError_); }

std::string systemMessage(DWORD error) {
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own memory in buffer, hence the
    // cast; IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are passed.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message = length > 0 && buffer ? std::string(buffer, length) : std::string();
    if (buffer) LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

} // namespace lumox::package
