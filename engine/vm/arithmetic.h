// The arithmetic, bitwise and shift rules of the instructions. Integers are 64-bit two's
// complement and wrap silently; a result that is not a number is the NaN tag, never a NaN double.
#pragma once

#include "engine/module/opcodes.h"
#include "engine/value/value.h"

namespace lumox {

struct Engine;

// ADD (without strings), SUB, MUL, DIV and MOD; operands other than numbers go through ToNumber.
Value Arithmetic(Engine& engine, Opcode op, const Value& left, const Value& right);
// ADD: concatenation when either side is a string, arithmetic otherwise.
Value Add(Engine& engine, const Value& left, const Value& right);
// AND, OR, XOR on ToInt64 of both sides.
Value Bitwise(Engine& engine, Opcode op, const Value& left, const Value& right);
// SHL, SHR, USHR: ToInt64(value) shifted by the low 8 bits of ToInt32(count).
Value Shift(Engine& engine, Opcode op, const Value& value, const Value& count);
Value Negate(Engine& engine, const Value& value);

} // namespace lumox
