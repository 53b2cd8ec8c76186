// Which script values a pointer member keeps, and how wide the block is that a kept value becomes
// when the structure is made native for a call.
#pragma once

#include <cstdint>

namespace lumox::interop {

// The kinds of script value the rules tell apart; the binding maps its values to these.
enum class ScriptValueKind { Undefined, Null, Boolean, Integer, Double, String, StringStream, Struct, Other };

// Pointers to integer kinds (and "String") keep booleans, integers, strings and StringStream
// objects; "Boolean*" keeps booleans; "float*" and "double*" keep doubles; a pointer to a
// structure keeps Struct objects; a plain pointer keeps anything. False for non-pointer kinds.
bool pointerAccepts(std::uint32_t kind, ScriptValueKind value);

// Bytes of the block that holds a boolean, integer or double for a pointer member: the width of
// the pointee (4 for Boolean); 0 for plain and structure pointers.
std::uint32_t pointeeWidth(std::uint32_t kind);

} // namespace lumox::interop
