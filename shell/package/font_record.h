// A packaged font: the Windows LOGFONT fields in order, the face name as a counted text into a
// 32-byte field.
#pragma once

#include "shell/package/byte_reader.h"
#include "shell/package/byte_writer.h"

#include <cstdint>
#include <string>

namespace lumox::package {

struct FontRecord {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // at most 31 bytes

    bool operator==(const FontRecord&) const = default;
};

constexpr std::size_t kFaceNameField = 32;

FontRecord readFontRecord(ByteReader& reader);
void writeFontRecord(ByteWriter& writer, const FontRecord& font);

} // namespace lumox::package
