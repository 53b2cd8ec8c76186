// The debug services for error reports: which function contains a code position, and the source
// file and line of a position, found through the function's line table (the last entry at or
// before the position; line 0 before the first entry). Functions are searched among the globals
// first, then among the frames and callee cells on the value stack.
#pragma once

#include "engine/vm/source_position.h"

#include <cstdint>
#include <string>

namespace lumox {

struct Engine;
struct FunctionCode;

// The function whose words contain position, or null.
const FunctionCode* FunctionAt(const Engine& engine, const void* position);
std::string FunctionNameAt(const Engine& engine, const void* position);
// Where the engine is now (its current code position).
SourcePosition CurrentSourcePosition(const Engine& engine);
// The position of a function's code (position inside code's words).
SourcePosition PositionIn(const FunctionCode& code, const void* position);

} // namespace lumox
