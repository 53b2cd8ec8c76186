/*
 * Reads and writes a font description as five signed 32-bit values, eight single bytes and a
 * counted face name. No tags mark the fields, so both functions must keep the same order and
 * widths.
 */
#include "shell/package/font_record.h"

#include "shell/package/counted_text.h"

namespace lumox::package {

FontRecord readFontRecord(ByteReader& reader) {
    FontRecord font;
    font.height = reader.i32();
    font.width = reader.i32();
    font.escapement = reader.i32();
    font.orientation = reader.i32();
    font.weight = reader.i32();
    font.italic = reader.u8();
    font.underline = reader.u8();
    font.strikeOut = reader.u8();
    font.charSet = reader.u8();
    font.outPrecision = reader.u8();
    font.clipPrecision = reader.u8();
    font.quality = reader.u8();
    font.pitchAndFamily = reader.u8();
    // The name starts after 5 * 4 + 8 = 28 bytes, so an earlier field of another width would shift
    // its count.
    font.faceName = readCountedText(reader, kFaceNameField);
    return font;
}

void writeFontRecord(ByteWriter& writer, const FontRecord& font) {
    writer.i32(font.height);
    writer.i32(font.width);
    writer.i32(font.escapement);
    writer.i32(font.orientation);
    writer.i32(font.weight);
    writer.u8(font.italic);
    writer.u8(font.underline);
    writer.u8(font.strikeOut);
    writer.u8(font.charSet);
    writer.u8(font.outPrecision);
    writer.u8(font.clipPrecision);
    writer.u8(font.quality);
    writer.u8(font.pitchAndFamily);
    writeCountedText(writer, font.faceName);
}

} // namespace lumox::package
