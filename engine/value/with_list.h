// The with-object list of a stack frame: a collected block holding a count and then the values,
// in the order entered. The frame's second header cell points at it (null until the first WITH);
// the collector marks the block and every value in it.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {

struct WithList {
    std::uint32_t count;
    std::uint32_t capacity;

    // The values follow the header; block payloads are 8-byte aligned, so they are too.
    Value* values() { return reinterpret_cast<Value*>(this + 1); }
    const Value* values() const { return reinterpret_cast<const Value*>(this + 1); }
};

static_assert(sizeof(WithList) == 8);

} // namespace lumox
