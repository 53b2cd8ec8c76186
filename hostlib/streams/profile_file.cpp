#include "hostlib/streams/profile_file.h"

#include <windows.h>

namespace lumox::streams {

namespace {
// A profile text beyond this is not one DataFile or Ini wrote; reading stops growing there.
constexpr DWORD kLargestText = 64u << 20;
constexpr DWORD kListStartSize = 1024;

// Reads a list of 0-terminated texts that ends with an empty one. The system fills the buffer to
// size - 2 when the list did not fit.
template <typename Read>
std::vector<std::string> ReadProfileList(Read read) {
    std::string buffer;
    DWORD n = 0;
    for (DWORD size = kListStartSize;; size *= 2) {
        buffer.assign(size, '\0');
        n = read(buffer.data(), size);
        if (n < size - 2 || size >= kLargestText) break;
    }
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < n && buffer[at] != '\0';) {
        std::size_t end = buffer.find('\0', at);
        if (end == std::string::npos || end > n) end = n;
        texts.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    return texts;
}

} // namespace

std::string ReadProfileEntry(const std::string& path, const std::string& section, const char* key,
                              const char* fallback, std::uint32_t startSize) {
    std::string buffer;
    for (DWORD size = startSize < 2 ? 2 : startSize;; size *= 2) {
        buffer.assign(size, '\0');
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key, fallback, buffer.data(), size, path.c_str());
        // A text that fits leaves room; one that fills size - 1 may have been cut.
        if (n < size - 1 || size >= kLargestText) {
            buffer.resize(n);
            return buffer;
        }
    }
}

std::int32_t ReadProfileInteger(const std::string& path, const std::string& section, const std::string& key) {
    return std::int32_t(GetPrivateProfileIntA(section.c_str(), key.c_str(), 0, path.c_str()));
}

std::vector<std::string> ProfileSection(const std::string& path, const std::string& section) {
    return ReadProfileList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section.c_str(), buffer, size, path.c_str());
    });
}

std::vector<std::string> ProfileSectionNames(const std::string& path) {
    return ReadProfileList(
        [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, path.c_str()); });
}

bool FitsProfileValue(std::string_view value) { return value.size() <= kLongestProfileValue; }

bool WriteProfileEntry(const std::string& path, const std::string& section, const char* key,
                        const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key, value.c_str(), path.c_str()) != 0;
}

bool DeleteProfileEntry(const std::string& path, const std::string& section, const std::string& key) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path.c_str()) != 0;
}

bool ReplaceProfileSection(const std::string& path, const std::string& section, const std::string& block) {
    return WritePrivateProfileSectionA(section.c_str(), block.c_str(), path.c_str()) != 0;
}

bool DeleteProfileSection(const std::string& path, const std::string& section) {
    return WritePrivateProfileSectionA(section.c_str(), nullptr, path.c_str()) != 0;
}

void FlushProfile(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

} // namespace lumox::streams
