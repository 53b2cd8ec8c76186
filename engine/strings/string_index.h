// s[i] on strings: reading gives the code unit as an integer; writing changes a heap string in
// place, growing it with spaces when i is past the end.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Engine;
struct StringRecord;

// Undefined with a warning for an out-of-range or non-integer index.
bool StringGetElement(Engine& engine, const StringRecord* s, const Value& index, Value& out);
// An integer value stores its low 8 bits, a string value its first unit; anything else, a static
// string or a bad index warns and stores nothing.
void StringSetElement(Engine& engine, StringRecord* s, const Value& index, const Value& value);

} // namespace lumox
