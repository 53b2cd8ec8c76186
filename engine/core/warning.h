// Warnings never stop a script: each text goes to the host's trace sink, cut to 511 characters
// as the 512-byte warning buffer does; without a sink it is discarded.
#pragma once

#include <string_view>

namespace lumox {

struct Engine;

constexpr std::size_t kWarningBufferSize = 512;

void Warn(Engine& engine, std::string_view text);
// A warning whose "%s" is replaced by a name, e.g. "Warning: using undefined property \"%s\"".
void WarnWithName(Engine& engine, std::string_view pattern, std::string_view name);

// The warning texts of the data model.
namespace warning {
inline constexpr std::string_view kStringIndexOutOfRange = "Warning: string index out of range";
inline constexpr std::string_view kInvalidIndex = "Warning: invalid index for operator []";
inline constexpr std::string_view kStaticString = "Warning: can't change a static string";
inline constexpr std::string_view kNonCharacter = "Warning: can't store a non-charactor value to string";
inline constexpr std::string_view kUndefinedProperty = "Warning: using undefined property \"%s\"";
inline constexpr std::string_view kWrongType = "Warning: can't set property \"%s\" with a wrong type";
} // namespace warning

} // namespace lumox
