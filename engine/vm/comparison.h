// Equality and ordering of the instructions: strict equality (SEQ), loose equality (EQ) with its
// conversions, and the relational operators, whose result is undefined when either side is NaN.
#pragma once

#include "engine/module/opcodes.h"
#include "engine/value/value.h"

namespace lumox {

struct Engine;

bool StrictEquals(const Value& a, const Value& b);
bool LooseEquals(Engine& engine, const Value& a, const Value& b);
// LT, LE, GT, GE: a boolean, or undefined when a side converts to NaN.
Value Relational(Engine& engine, Opcode op, const Value& a, const Value& b);

} // namespace lumox
