// The script class StringStream over the in-memory stream of string_stream.h, and the operations
// other host classes use to hand bytes to scripts as StringStream objects and take them back.
#pragma once

#include "engine/value/value.h"
#include "hostlib/streams/byte_buffer.h"

#include <optional>

namespace lumox {

struct Engine;

namespace streams {
class StringStream;
}

// Binds `StringStream` and the constants $STREAM_IN, $STREAM_OUT and $STREAM_EOF.
void RegisterStringStreamClass(Engine& engine);

// A new StringStream object (mode in and out, read position 0) holding the bytes; null when the
// engine has no StringStream class bound.
Value NewStringStreamValue(Engine& engine, streams::Bytes bytes);

// The whole content of an open StringStream object, whatever its positions (which stay as they
// were); null when the value is not one.
const streams::Bytes* StringStreamContent(const Value& value);

// The stream of an open StringStream object, for classes that read from its read position and
// write at its write position (a socket's send and receive); null when the value is not one.
streams::StringStream* OpenStringStream(const Value& value);

// Whether the value is a StringStream object, open or closed.
bool IsStringStreamValue(const Value& value);

} // namespace lumox
