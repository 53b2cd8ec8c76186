// How the stream classes turn script values into bytes: the layouts of `write`, `writeString`
// and `writeUnicodeString`, and the one-byte arguments of `put` and `unget`. StringStream and
// FileStream share them so that both write the same bytes for the same values.
#pragma once

#include "engine/value/value.h"
#include "hostlib/streams/byte_buffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::streams {

// The `write` layout of one value, appended to out: an integer or a boolean as 4 bytes (its low
// 32 bits), a float as an 8-byte IEEE double, a string as its ANSI bytes. False (nothing
// appended) for any other value.
bool AppendWriteBytes(const Value& value, Bytes& out);

// The value as a string (ToString), ANSI bytes and one 0 byte / UTF-16 units and one 0 unit.
void AppendAnsiString(Engine& engine, const Value& value, Bytes& out);
void AppendUnicodeString(Engine& engine, const Value& value, Bytes& out);

// A byte argument: an integer's low 8 bits, or the low 8 bits of a non-empty string's first
// character (when strings are allowed); none otherwise.
std::optional<std::uint8_t> ByteArgument(const Value& value, bool allowString);

// A number given as an integer or a float (truncated toward zero); none for anything else,
// NaN included.
std::optional<std::int64_t> IntegerOrTruncated(const Value& value);

} // namespace lumox::streams
