/*
 * Turns module bytes into a Module that the caller owns and releases with FreeModule. ReadModule
 * gathers a file in memory and passes it to ParseModule, which skips an interpreter line,
 * allocates the Module and lets ParseInto copy out the sections its directory points at.
 */
#include "engine/module/module.h"

#include "engine/module/byte_reader.h"

#include <cstring>
#include <new>

namespace lumox {

namespace {

// The first byte after an interpreter line ("#..." up to and including the line feed).
std::size_t ModuleStart(const std::uint8_t* data, std::size_t length) {
    if (length == 0 || data[0] != '#') return 0;
    const void* lineFeed = std::memchr(data, '\n', length);
    // The whole input is then the "#" line, and the zero bytes left fail the size check in
    // ParseInto.
    if (lineFeed == nullptr) return length;
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(lineFeed) - data) + 1;
}

// Null for a type without a slot. ParseInto tests this before it reads seen[type], which keeps the
// index below 4.
std::vector<std::uint8_t>* SectionOf(Module& module, std::uint8_t type) {
    switch (type) {
    case SECTION_CODE: return &module.code;
    case SECTION_CONSTANTS: return &module.constants;
    case SECTION_FUNCTIONS: return &module.functions;
    case SECTION_LINES: return &module.lines;
    default: return nullptr;
    }
}

bool ParseInto(Module& module, const std::uint8_t* data, std::size_t size) {
    if (size < 8 || std::memcmp(data, kModuleMagic, 4) != 0) return false;
    ByteReader directory(data + 4, size - 4);
    bool seen[4] = {};
    for (;;) {
        std::uint32_t kind = 0, offset = 0, sectionSize = 0;
        if (!directory.readLittleU32(kind)) return false;
        if (kind == kDirectoryEnd) return true;
        if (!directory.readLittleU32(offset) || !directory.readLittleU32(sectionSize)) return false;
        // Added in 64 bits: in 32 bits, offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 and
        // pass.
        if (std::uint64_t{offset} + sectionSize > size) return false;
        const auto type = static_cast<std::uint8_t>(kind & 0xFF);
        std::vector<std::uint8_t>* section = SectionOf(module, type);
        // Unknown section types are ignored; a repeated type keeps its first section.
        if (section == nullptr || seen[type]) continue;
        seen[type] = true;
        section->assign(data + offset, data + offset + sectionSize);
        if (type == SECTION_LINES) module.hasLineSection = true;
    }
}

} // namespace

Module* ParseModule(const void* bytes, std::size_t length) {
    if (bytes == nullptr) return nullptr;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    const std::size_t start = ModuleStart(data, length);
    auto* module = new (std::nothrow) Module();
    if (module == nullptr) return nullptr;
    try {
        if (ParseInto(*module, data + start, length - start)) return module;
    } catch (const std::bad_alloc&) {
    }
    // Reached after a failed parse and after a failed section copy, so a half-filled module is not
    // handed out.
    delete module;
    return nullptr;
}

Module* ReadModule(std::FILE* file) {
    if (file == nullptr) return nullptr;
    std::vector<std::uint8_t> bytes;
    try {
        std::uint8_t block[4096];
        for (;;) {
            const std::size_t n = std::fread(block, 1, sizeof block, file);
            bytes.insert(bytes.end(), block, block + n);
            // A short block is the end of the file or a read error; ferror below tells them apart.
            if (n < sizeof block) break;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (std::ferror(file)) return nullptr;
    return ParseModule(bytes.data(), bytes.size());
}

void FreeModule(Module* module) { delete module; }

} // namespace lumox
