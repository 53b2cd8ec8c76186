// The methods of Array other than sort. `args` is the native argument array (element 0 the
// count); indices and counts are read only from integer arguments.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>

namespace lumox {

struct ArrayRecord;
struct Engine;

Value ConcatArrays(Engine& engine, const ArrayRecord* array, const Value* args);
// The elements' ToString separated by separator; holes give nothing. An array met again while
// it is being joined (it contains itself) gives nothing instead of recursing; arrays nested more
// than 200 deep stop with the runtime error "stack overflow".
Value JoinArray(Engine& engine, ArrayRecord* array, std::u16string_view separator);
Value PopElement(Engine& engine, ArrayRecord* array);
Value PushElements(Engine& engine, ArrayRecord* array, const Value* args);
void ReverseElements(Engine& engine, ArrayRecord* array);
Value ShiftElement(Engine& engine, ArrayRecord* array);
Value SliceArray(Engine& engine, const ArrayRecord* array, const Value* args);
Value SpliceArray(Engine& engine, ArrayRecord* array, const Value* args);
// The arguments go to 0..n-1 in reverse order: the last argument at index 0.
Value UnshiftElements(Engine& engine, ArrayRecord* array, const Value* args);

} // namespace lumox
