// One printf conversion of a parsed format spec, written by the project itself so that every build
// prints the same characters: the C rules for flags, width and precision, Windows-style
// three-digit exponents ("1.5e+000").
#pragma once

#include "engine/builtins/number/format_spec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox::corelib {

// Integer types; without "I64" only the low 32 bits take part (signed for d and i).
std::string ConvertInteger(const FormatSpec& spec, std::int64_t value);
// Double types; nothing for an infinity.
std::optional<std::string> ConvertDouble(const FormatSpec& spec, double value);

} // namespace lumox::corelib
