// What the file stream needs from the system beyond the C library: the temporary file, whether a
// path exists, 64-bit positions and lengths, and truncation. One source per platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace lumox::streams {

// A new empty temporary file opened for reading and writing, deleted when it is closed; its
// name is "~sk" and a hexadecimal number in TMP, TEMP or the system's own folder. Null when
// none could be made.
std::FILE* OpenTemporaryFile();

bool PathExists(const std::string& path);

std::optional<std::uint64_t> FilePosition(std::FILE* file);
bool SeekFile(std::FILE* file, std::uint64_t position);
// The length of the open file (its buffered writes flushed first).
std::optional<std::uint64_t> FileLength(std::FILE* file);
// Cuts the open file to `length` bytes (flushed first).
bool TruncateFile(std::FILE* file, std::uint64_t length);

} // namespace lumox::streams
