// The function table section: u32 count, then per function a NUL-terminated ANSI name (at most
// 255 bytes) and the u32 byte offset of its first instruction in the code section.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumox {

struct FunctionEntry {
    std::string_view name;  // points into the section
    std::uint32_t offset;
};

// The entries followed by a closing entry at the code size. False when the table is truncated,
// a name is too long, or the offsets decrease or run past the code.
bool DecodeFunctionTable(const std::vector<std::uint8_t>& section, std::uint32_t codeSize,
                         std::vector<FunctionEntry>& out);

} // namespace lumox
