/*
 * Walks the section record by record, the kind byte choosing the layout that follows, and keeps
 * line records in stored order.
 */
#include "engine/module/line_info.h"

#include "engine/module/byte_reader.h"

namespace lumox {

bool DecodeLineInfo(const std::vector<std::uint8_t>& section, LineInfo& out) {
    ByteReader reader(section.data(), section.size());
    while (!reader.atEnd()) {
        std::uint8_t kind = 0;
        // Cannot fail, since the loop condition has just found a byte left.
        reader.readU8(kind);
        if (kind == kLineRecordFile) {
            std::uint32_t length = 0;
            const std::uint8_t* bytes = nullptr;
            if (!reader.readBigU32(length) || !reader.readBytes(length, bytes)) return false;
            out.sourceName.assign(reinterpret_cast<const char*>(bytes), length);
            out.hasSourceName = true;
        } else if (kind == kLineRecordLine) {
            LineRecord record{};
            if (!reader.readBigU32(record.codeOffset) || !reader.readBigU32(record.line)) return false;
            out.records.push_back(record);
        } else {
            // An unknown record has no known length, so the next one could not be found.
            return false;
        }
    }
    return true;
}

} // namespace lumox
