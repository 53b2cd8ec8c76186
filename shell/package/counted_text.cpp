/*
 * Converts between the counted UTF-16 form and ANSI strings, leaving failure to the reader's
 * sticky state: a failed reader simply yields an empty text.
 */
#include "shell/package/counted_text.h"

#include "engine/platform/code_page.h"

namespace lumox::package {

std::string readCountedText(ByteReader& reader) {
    const std::uint32_t count = reader.u32();
    // Dividing avoids an overflow in count * 2; with 7 bytes left, at most 3 units pass.
    if (count > reader.remaining() / 2) {
        reader.fail();
        return {};
    }
    // All counted units are consumed even if a NUL comes early, so the next field starts at the
    // right place.
    const ByteSpan units = reader.bytes(std::size_t(count) * 2);
    std::u16string text;
    text.reserve(count);
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const char16_t unit = char16_t(units[i] | units[i + 1] << 8);
        if (unit == 0) break;
        text += unit;
    }
    return WideToAnsi(text);
}

std::string readCountedText(ByteReader& reader, std::size_t fieldBytes) {
    std::string text = readCountedText(reader);
    // A fieldBytes of 0 means no limit; 260 keeps 259 bytes.
    if (fieldBytes > 0 && text.size() > fieldBytes - 1) text.resize(fieldBytes - 1);
    return text;
}

void writeCountedText(ByteWriter& writer, std::string_view ansi) {
    if (ansi.empty()) {
        writer.u32(0);
        return;
    }
    const std::u16string text = AnsiToWide(ansi);
    // "abc" is written as count 4 and 8 bytes of units.
    writer.u32(std::uint32_t(text.size() + 1));
    for (char16_t unit : text) writer.u16(unit);
    writer.u16(0);
}

} // namespace lumox::package
