// Reading the argument array of a native call: element 0 holds the argument count, elements 1 to
// count the arguments. Natives look at the count before reading an optional argument.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {

inline std::int64_t ArgumentCount(const Value* args) {
    return args[0].tag == TAG_INTEGER ? args[0].as.integer : 0;
}

// Argument i (1-based) when the call has it.
inline const Value* ArgumentAt(const Value* args, std::int64_t i) {
    return ArgumentCount(args) >= i ? &args[i] : nullptr;
}

} // namespace lumox
