// Writing a whole file so that a failure never leaves it half-written: the bytes go to a new file
// beside the target, which then takes the target's place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumox::image {

// False, with the target untouched, when the target exists and cannot be written (read-only,
// a folder), its folder does not exist, or writing fails. Paths are in the ANSI code page.
bool ReplaceFileWith(const std::string& target, std::span<const std::uint8_t> bytes);

// One source per platform:
// whether an existing file may be replaced: not marked read-only, and open for update;
bool ExistingFileWritable(const std::string& path);
// moves `from` over `to`, replacing it.
bool MoveFileOver(const std::string& from, const std::string& to);

} // namespace lumox::image
