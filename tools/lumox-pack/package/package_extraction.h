// Writes the additional files of a built executable out into a folder, through the same store
// reader the player uses (so a damaged file is reported, never written).
#pragma once

#include <string>

namespace lumox::pack {

// The whole store, or only `relativePath` (a file or a folder) with its folders on the way.
// Nothing already in the destination is replaced.
bool extractPackage(const std::string& executable, const std::string& destination,
                    const std::string& relativePath, std::string& error);

} // namespace lumox::pack
