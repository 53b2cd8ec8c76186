#include "engine/module/function_table.h"

#include "engine/module/byte_reader.h"
#include "engine/module/constant_pool.h"

namespace lumox {

bool DecodeFunctionTable(const std::vector<std::uint8_t>& section, std::uint32_t codeSize,
                         std::vector<FunctionEntry>& out) {
    ByteReader reader(section.data(), section.size());
    std::uint32_t count = 0;
    // An empty section is a module without functions.
    if (section.empty()) {
        out.push_back({"", codeSize});
        return true;
    }
    if (!reader.readBigU32(count)) return false;
    // Each entry takes at least five bytes, so a count beyond that is a lie.
    if (count > reader.remaining() / 5) return false;
    std::uint32_t previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        FunctionEntry entry{};
        if (!reader.readCString(kMaxNameLength, entry.name) || !reader.readBigU32(entry.offset)) return false;
        if (entry.offset < previous || entry.offset > codeSize) return false;
        previous = entry.offset;
        out.push_back(entry);
    }
    out.push_back({"", codeSize});
    return true;
}

} // namespace lumox
