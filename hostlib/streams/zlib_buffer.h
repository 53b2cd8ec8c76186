// Whole-buffer zlib operations of StringStream: compress to a zlib stream (RFC 1950), inflate one
// back, and the CRC-32 of the bytes. Output never grows past a limit, so a small stream that
// inflates to gigabytes fails instead of exhausting memory.
#pragma once

#include "hostlib/streams/byte_buffer.h"

#include <cstdint>
#include <optional>
#include <span>

namespace lumox::streams {

// The zlib stream of `bytes` at `level` (0-9, or -1 for zlib's default); nullopt on any zlib
// error (an invalid level included) or when the output would exceed maxOutput.
std::optional<Bytes> zlibCompress(std::span<const std::uint8_t> bytes, int level = 6,
                                  std::size_t maxOutput = kMaxStreamLength);

// The inflated bytes of the zlib stream at the start of `bytes`; nullopt when they are not a
// complete zlib stream or would inflate past maxOutput.
std::optional<Bytes> zlibUncompress(std::span<const std::uint8_t> bytes,
                                    std::size_t maxOutput = kMaxStreamLength);

// zlib's crc32 of the bytes (initial value 0), read 4096 bytes at a time.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

} // namespace lumox::streams
