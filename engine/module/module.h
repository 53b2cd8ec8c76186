// A parsed compiled module: the four sections copied out of the module bytes. Parsing checks only
// the container (magic, directory, section bounds); the loader checks the section contents.
//
// Layout: an optional "#" line, the magic "LX1b", a directory of little-endian {kind, offset, size}
// words ended by kind 0xFFFFFFFF (only the low 8 bits of a kind are the section type; offsets
// count from the magic), then the section bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace lumox {

struct Engine;

enum SectionType : std::uint8_t {
    SECTION_CODE = 0,
    SECTION_CONSTANTS = 1,
    SECTION_FUNCTIONS = 2,
    SECTION_LINES = 3,
};

constexpr std::uint8_t kModuleMagic[4] = {'L', 'X', '1', 'b'};
constexpr std::uint32_t kDirectoryEnd = 0xFFFFFFFFu;

struct Module {
    std::vector<std::uint8_t> code;
    std::vector<std::uint8_t> constants;
    std::vector<std::uint8_t> functions;
    std::vector<std::uint8_t> lines;
    bool hasLineSection = false;

    // Set by the first load into an engine: the module's constants then live in that engine's
    // constant table from constantBase on, and "@F_" names were renumbered from anonymousBase.
    const Engine* loadedInto = nullptr;
    std::uint32_t constantBase = 0;
    std::uint32_t constantCount = 0;
    std::uint32_t anonymousBase = 0;
};

// Null on any error: bad magic, a truncated directory, a section outside the data.
Module* ParseModule(const void* bytes, std::size_t length);
// Reads the rest of an open file (binary) and parses it; null on a short read or a parse error.
Module* ReadModule(std::FILE* file);
void FreeModule(Module* module);

} // namespace lumox
