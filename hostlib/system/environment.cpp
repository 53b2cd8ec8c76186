#include "hostlib/system/environment.h"

#include "hostlib/system/environment_block.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace lumox::system {
namespace {

// A value that keeps growing between the size query and the read cannot hold the player.
constexpr int kReadAttempts = 8;

} // namespace

std::optional<std::vector<std::string>> EnvironmentVariableNames() {
    char* block = GetEnvironmentStringsA();
    if (block == nullptr) return std::nullopt;
    std::vector<std::string> names = EnvironmentNames(block);
    FreeEnvironmentStringsA(block);
    return names;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    std::vector<char> value(256);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // 0 is both a missing variable and an empty one: only a missing one sets the error.
        SetLastError(ERROR_SUCCESS);
        const DWORD n = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (n < value.size()) return std::string(value.data(), n);
        value.resize(n);  // n counts the terminator when the buffer was too small
    }
    return std::nullopt;
}

bool SetEnvironmentVariableValue(const std::string& name, const std::string& value) {
    return SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0;
}

bool DeleteEnvironmentVariable(const std::string& name) { return SetEnvironmentVariableA(name.c_str(), nullptr) != 0; }

std::optional<std::string> ExpandEnvironmentText(const std::string& text) {
    DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    for (int attempt = 0; attempt < kReadAttempts && size != 0; ++attempt) {
        std::vector<char> expanded(size);
        const DWORD n = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
        if (n == 0) return std::nullopt;
        if (n <= size) return std::string(expanded.data(), strnlen(expanded.data(), size));
        size = n;  // a variable grew meanwhile
    }
    return std::nullopt;
}

} // namespace lumox::system
