// The Windows profile functions as DataFile uses them: reads that grow their buffer until the
// text fits, and the list of section names.
#pragma once

#include <string>
#include <vector>

namespace lumox::streams {

// GetPrivateProfileStringA with a buffer of 256 bytes grown by 256 while the text fills it.
std::string ReadProfileEntry(const std::string& path, const std::string& section, const char* key,
                              const char* fallback);
// The section names in file order (GetPrivateProfileSectionNamesA, 1024 bytes grown by 1024).
std::vector<std::string> ProfileSectionNames(const std::string& path);

bool WriteProfileEntry(const std::string& path, const std::string& section, const char* key,
                        const std::string& value);
// Writes the cached profile to the file.
void FlushProfile(const std::string& path);

} // namespace lumox::streams
