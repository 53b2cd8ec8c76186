// The packing value of new structures (Struct.align): one value for the whole process, read
// when a structure is made, so existing structures keep their layout.
#pragma once

#include <cstdint>

namespace lumox::interop {

constexpr std::int64_t kDefaultPacking = 8;

// 1, 2, 4 or a positive multiple of 8.
bool isValidPacking(std::int64_t packing);
std::int64_t structPacking();
// Sets the packing when the value is valid; other values are ignored (false).
bool setStructPacking(std::int64_t packing);

} // namespace lumox::interop
