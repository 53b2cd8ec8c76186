/*
 * Wraps the Windows profile calls, which cut their text to fit the buffer and show this only
 * through the returned count. Both readers therefore retry with a larger buffer until the count
 * falls short of the cut-off value or the size limit is reached.
 */
#include "hostlib/streams/profile_file.h"

#include <windows.h>

namespace lumox::streams {

namespace {
// A profile text beyond this is not one DataFile wrote; reading stops growing there.
constexpr DWORD kLargestText = 64u << 20;
} // namespace

std::string ReadProfileEntry(const std::string& path, const std::string& section, const char* key,
                              const char* fallback) {
    std::string buffer;
    for (DWORD size = 256;; size += 256) {
        buffer.assign(size, '\0');
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key, fallback, buffer.data(), size, path.c_str());
        // A cut-off text returns size - 1: 255 with 256 bytes leads to a retry with 512. A text of
        // exactly 255 characters costs one extra round.
        if (n < size - 1 || size >= kLargestText) {
            buffer.resize(n);
            return buffer;
        }
    }
}

std::vector<std::string> ProfileSectionNames(const std::string& path) {
    std::string buffer;
    DWORD n = 0;
    for (DWORD size = 1024;; size += 1024) {
        buffer.assign(size, '\0');
        n = GetPrivateProfileSectionNamesA(buffer.data(), size, path.c_str());
        // This call reports a cut-off list as size - 2, because two zeros end it.
        if (n < size - 2 || size >= kLargestText) break;
    }
    std::vector<std::string> names;
    // Names lie one after another, each closed by a zero: after "ab" at 0, the next starts at 3.
    for (std::size_t at = 0; at < n && buffer[at] != '\0';) {
        const std::size_t end = buffer.find('\0', at);
        names.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

bool WriteProfileEntry(const std::string& path, const std::string& section, const char* key,
                        const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key, value.c_str(), path.c_str()) != 0;
}

void FlushProfile(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

} // namespace lumox::streams
