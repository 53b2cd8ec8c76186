// Number: Number(x) and new Number(x) give ToNumber(x) (the integer 0 without an argument), a
// primitive value. The tag class of integers, doubles and NaN: toString(radix), toInteger(),
// valueOf() and format(spec); the class properties MAX_VALUE, MIN_VALUE, NaN, NEGATIVE_INFINITY
// and POSITIVE_INFINITY, read on Number or on any number (writes are accepted and ignored).
#pragma once

#include "engine/value/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterNumberClass(Engine& engine);

// The text of toString(): integers in the radix (10 for anything but an integer argument from 2 to
// 36), doubles as "%g", NaN as "NaN".
std::string NumberText(const Value& number, const Value* radix);
// The text of format(spec), or nothing when the spec is refused (the caller then gives the
// toString() text): exactly one conversion of the number's kind and at most 255 characters.
std::optional<std::u16string> FormatNumber(const Value& number, std::u16string_view spec);

} // namespace lumox::corelib
