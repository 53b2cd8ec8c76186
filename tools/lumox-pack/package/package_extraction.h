// Writes the additional files of a built executable out into a folder, through the same store
// reader the player uses (so a damaged file is reported, never written).
#pragma once

#include <string>
#include <vector>

namespace lumox::pack {

// The whole store, or only `relativePath` (a file or a folder) with its folders on the way. What
// is sound is written; what is not is left out and named, one line each: an entry the store
// refuses (a name that would leave the folder, a device or stream name, damaged data, fields that
// do not fit), and a path of the destination that already holds a file or a symbolic link
// (nothing is written through a link or over anything). Empty when everything was written.
std::vector<std::string> extractPackage(const std::string& executable, const std::string& destination,
                                        const std::string& relativePath);

} // namespace lumox::pack
