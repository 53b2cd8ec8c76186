// Whole files as bytes, for StringStream saveToFile and readFromFile. Paths are in the system's
// ANSI code page, as the C library opens them.
#pragma once

#include "hostlib/streams/byte_buffer.h"

#include <optional>
#include <span>
#include <string>

namespace lumox::streams {

// Writes the bytes to the file, created or truncated ("wb"); false when it cannot be written.
bool saveBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The bytes of the file ("rb"); nullopt when it cannot be opened or read, or is larger than
// maxLength (read in pieces, so its size is never trusted for an allocation).
std::optional<Bytes> readBytesFromFile(const std::string& path, std::size_t maxLength = kMaxStreamLength);

} // namespace lumox::streams
