// The bytes of a compiled module: "LX1b", a directory of exactly four little-endian entries
// {kind, offset, size} (code, constants, function table, line information; only the low 8 bits
// of a kind are its type, the upper 24 are random), the terminator word, then the four sections
// without gaps, so the code starts at byte 56.
#pragma once

#include "engine/compiler/output/code_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumox::compiler {

// The line-information section: the source name, then one record per line entry.
std::vector<std::uint8_t> LineSection(const std::string& sourceName, const std::vector<LineEntry>& lines);

// The module; `lines` is empty for a module without line information.
std::vector<std::uint8_t> ModuleImage(const CodeLayout& layout, const std::vector<std::uint8_t>& constants,
                                      const std::vector<std::uint8_t>& lines);

} // namespace lumox::compiler
