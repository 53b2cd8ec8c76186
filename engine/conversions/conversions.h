// Conversions between the value types, with the results the language defines (null prints
// "undefined", doubles print as C "%g" with a three-digit exponent, strings parse with automatic
// radix and leading-zero octal). Conversions of objects and natives call their toString and
// valueOf; a call that fails makes the conversion take its fallback.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>

namespace lumox {

struct Engine;

enum class PrimitiveHint { String, Number };

bool ToBoolean(const Value& value);
Value ToNumber(Engine& engine, const Value& value);          // TAG_INTEGER, TAG_DOUBLE or TAG_NAN
Value ToString(Engine& engine, const Value& value);          // TAG_STRING
Value ToPrimitive(Engine& engine, const Value& value, PrimitiveHint hint);
Value ToObject(Engine& engine, const Value& value);
std::int64_t ToInt64(Engine& engine, const Value& value);
std::int32_t ToInt32(Engine& engine, const Value& value);

// ToNumber of a string's text.
Value StringToNumber(std::u16string_view text);
// The integer a double truncates to: beyond the 64-bit range -2^63, infinities and NaN 0.
std::int64_t TruncateToInt64(double d);
// undefined, null, boolean, integer, double, NaN or string.
bool IsPrimitive(const Value& value);

} // namespace lumox
