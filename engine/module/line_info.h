// The line-information section: a file-name record (0x01, u32 length, bytes) and line records
// (0x02, u32 code offset, u32 line). A line record's offset is the END of the first instruction
// of that source line; records come in ascending offset order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumox {

struct LineRecord {
    std::uint32_t codeOffset;
    std::uint32_t line;
};

struct LineInfo {
    std::vector<LineRecord> records;
    std::string sourceName;      // the last file-name record
    bool hasSourceName = false;
};

constexpr std::uint8_t kLineRecordFile = 0x01;
constexpr std::uint8_t kLineRecordLine = 0x02;

// False on an unknown record byte or a truncated record.
bool DecodeLineInfo(const std::vector<std::uint8_t>& section, LineInfo& out);

} // namespace lumox
