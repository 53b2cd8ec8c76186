// The Windows profile functions as DataFile and Ini use them: reads that grow their buffer until
// the text fits, the lists of a section's entries and of the section names, and the writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::streams {

// GetPrivateProfileStringA with a buffer of `startSize` bytes, doubled while the text fills it.
std::string ReadProfileEntry(const std::string& path, const std::string& section, const char* key,
                              const char* fallback, std::uint32_t startSize = 256);
// GetPrivateProfileIntA, its unsigned result taken as the signed number it was written as.
std::int32_t ReadProfileInteger(const std::string& path, const std::string& section, const std::string& key);
// The section's entries "key=value" in file order (GetPrivateProfileSectionA, 1024 bytes doubled
// while full).
std::vector<std::string> ProfileSection(const std::string& path, const std::string& section);
// The section names in file order (GetPrivateProfileSectionNamesA, 1024 bytes doubled while full).
std::vector<std::string> ProfileSectionNames(const std::string& path);

// The longest value the profile writes take: the system fails on longer ones (Wine 8 ends the
// process), and its reads could not give them back whole anyway.
constexpr std::size_t kLongestProfileValue = 32766;
bool FitsProfileValue(std::string_view value);

bool WriteProfileEntry(const std::string& path, const std::string& section, const char* key,
                        const std::string& value);
bool DeleteProfileEntry(const std::string& path, const std::string& section, const std::string& key);
// Replaces the section with the entries of `block` (each ending in a 0 byte, then one more).
bool ReplaceProfileSection(const std::string& path, const std::string& section, const std::string& block);
bool DeleteProfileSection(const std::string& path, const std::string& section);
// Writes the cached profile to the file.
void FlushProfile(const std::string& path);

} // namespace lumox::streams
