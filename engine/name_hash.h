// The name hash shared by the symbol table, object name indexes, the compiler's tables, the DLL
// library table and the module cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumox {

// h = 0; for each byte c: h = (h << 5) ^ (((h >> 9) ^ h) >> 7) ^ c, on unsigned 32-bit values.
// Bytes are taken unsigned, so names with characters above 0x7F hash the same in every build.
std::uint32_t NameHash(const void* bytes, std::size_t length);

inline std::uint32_t NameHash(std::string_view name) { return NameHash(name.data(), name.size()); }

} // namespace lumox
