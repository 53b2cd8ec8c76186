// Counted texts: a u32 count of UTF-16 units including the terminating NUL (0 = absent), then the
// units, little-endian. Readers hand the text over in the ANSI code page.
#pragma once

#include "shell/package/byte_reader.h"
#include "shell/package/byte_writer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lumox::package {

// The text up to its first NUL; absent reads as empty. A count larger than the bytes that remain
// fails the reader before anything is allocated.
std::string readCountedText(ByteReader& reader);

// The same into a fixed field of `fieldBytes`: at most fieldBytes - 1 bytes are kept.
std::string readCountedText(ByteReader& reader, std::size_t fieldBytes);

// The empty text is written as absent.
void writeCountedText(ByteWriter& writer, std::string_view ansi);

} // namespace lumox::package
