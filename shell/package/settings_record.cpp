/*
 * Turns a SettingsRecord into bytes and back by walking the table from settingsFields() and
 * switching on each field's kind. Both directions need a case for each kind, with the same width,
 * or all later fields would shift.
 */
#include "shell/package/settings_record.h"

#include "shell/package/byte_writer.h"
#include "shell/package/counted_text.h"
#include "shell/package/settings_fields.h"

namespace lumox::package {

std::optional<SettingsRecord> parseSettings(ByteSpan bytes) {
    ByteReader reader(bytes);
    SettingsRecord settings;
    for (const SettingsField& field : settingsFields()) {
        switch (field.kind) {
        case SettingsField::Kind::Text:
            // The member pointer inside field is fetched first and then applied to settings, since
            // the dot binds tighter than the .* operator.
            settings.*field.text = field.fieldBytes ? readCountedText(reader, field.fieldBytes) : readCountedText(reader);
            break;
        case SettingsField::Kind::Number16: settings.*field.number16 = reader.u16(); break;
        case SettingsField::Kind::Number32: settings.*field.number32 = reader.u32(); break;
        case SettingsField::Kind::Font: settings.*field.font = readFontRecord(reader); break;
        // The value is dropped, but the read must stay to step over its four bytes.
        case SettingsField::Kind::Zero32: reader.u32(); break;
        }
    }
    // One check after the loop stands for all the reads, so a record that ends early is refused as
    // a whole.
    if (!reader.ok()) return std::nullopt;
    return settings;
}

Bytes serializeSettings(const SettingsRecord& settings) {
    ByteWriter writer;
    for (const SettingsField& field : settingsFields()) {
        switch (field.kind) {
        case SettingsField::Kind::Text: writeCountedText(writer, settings.*field.text); break;
        case SettingsField::Kind::Number16: writer.u16(settings.*field.number16); break;
        case SettingsField::Kind::Number32: writer.u32(settings.*field.number32); break;
        case SettingsField::Kind::Font: writeFontRecord(writer, settings.*field.font); break;
        case SettingsField::Kind::Zero32: writer.u32(0); break;
        }
    }
    return writer.take();
}

} // namespace lumox::package
