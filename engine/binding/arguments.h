// Reading the argument array of a native call: element 0 holds the argument count, elements 1 to
// count the arguments. Natives look at the count before reading an optional argument.
//
// The typed readers give none when the argument is missing or has another tag; they never
// convert through script code (no toString or valueOf runs), so reading an argument cannot
// re-enter the script. A member answers its stated failure value when a reader gives none.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox {

inline std::int64_t ArgumentCount(const Value* args) {
    return args[0].tag == TAG_INTEGER ? args[0].as.integer : 0;
}

// Argument i (1-based) when the call has it.
inline const Value* ArgumentAt(const Value* args, std::int64_t i) {
    return ArgumentCount(args) >= i ? &args[i] : nullptr;
}

// A string argument as ANSI bytes (the system code page), or as UTF-16 units.
std::optional<std::string> AnsiArgument(const Value* args, std::int64_t i);
std::optional<std::u16string> WideArgument(const Value* args, std::int64_t i);
// An integer argument (TAG_INTEGER only).
std::optional<std::int64_t> IntegerArgument(const Value* args, std::int64_t i);
// A number given as an integer or a float (TruncateToInt64); none for anything else, NaN included.
std::optional<std::int64_t> TruncatedArgument(const Value* args, std::int64_t i);
// A number given as an integer or a float; NaN for a NaN cell.
std::optional<double> NumberArgument(const Value* args, std::int64_t i);
// A boolean argument (TAG_BOOLEAN only).
std::optional<bool> BooleanArgument(const Value* args, std::int64_t i);

} // namespace lumox
