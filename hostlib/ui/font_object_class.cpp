// Setters take their own kind of value and ignore others (name: strings; size and color:
// integers, the size clamped to its 32 bits); bold, italic and underline take any value as its
// truth.
#include "hostlib/ui/font_object_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"
#include "hostlib/ui/installed_fonts.h"

#include <array>

namespace lumox {
namespace {

using ui::FontRecord;

FontRecord& R(PropertyCall& c) { return c.self<FontRecord>(); }

void Name(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, ui::FaceName(R(c).font)); }
void SetName(PropertyCall& c) {
    if (c.cell.tag == TAG_STRING) ui::SetFaceName(R(c).font, StringToAnsi(c.cell));
}
void Size(PropertyCall& c) { c.cell = Value::Integer(R(c).size); }
void SetSize(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) R(c).size = ui::ClampToInt32(c.cell.as.integer);
}
void Colour(PropertyCall& c) { c.cell = Value::Integer(R(c).colour); }
void SetColour(PropertyCall& c) {
    if (c.cell.tag == TAG_INTEGER) R(c).colour = static_cast<std::uint32_t>(c.cell.as.integer);
}
// Heavier weights than bold (800, 900) read as bold too.
void Bold(PropertyCall& c) { c.cell = Value::Boolean(R(c).font.weight >= ui::kWeightBold); }
void SetBold(PropertyCall& c) { R(c).font.weight = ToBoolean(c.cell) ? ui::kWeightBold : ui::kWeightNormal; }
void Italic(PropertyCall& c) { c.cell = Value::Boolean(R(c).font.italic != 0); }
void SetItalic(PropertyCall& c) { R(c).font.italic = ToBoolean(c.cell) ? 1 : 0; }
void Underline(PropertyCall& c) { c.cell = Value::Boolean(R(c).font.underline != 0); }
void SetUnderline(PropertyCall& c) { R(c).font.underline = ToBoolean(c.cell) ? 1 : 0; }

// FontObject.getFonts(charSet = 1, faceName): the full names, or null when none match (a
// character set outside a byte matches none).
void GetFonts(MethodCall& c) {
    c.result = Value::Null();
    const std::int64_t charSet = c.integer(1).value_or(ui::kDefaultCharSet);
    if (charSet < 0 || charSet > 0xFF) return;
    const auto names = ui::InstalledFontNames(static_cast<std::uint8_t>(charSet), c.ansi(2).value_or(""));
    if (!names || names->empty()) return;
    ArrayRecord* list = NewArray(c.engine);
    for (std::size_t i = 0; i < names->size(); ++i) ArrayPut(c.engine, list, i, StringFromAnsi(c.engine, (*names)[i]));
    c.result = Value::Array(list);
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    WrapInstance(engine, result, cls, new FontRecord);
}
void Destroy(NativeClass*, void* instance) { delete static_cast<FontRecord*>(instance); }

constexpr std::array kMembers{
    Property("name", Name, SetName),
    Property("size", Size, SetSize),
    Property("color", Colour, SetColour),
    Property("bold", Bold, SetBold),
    Property("italic", Italic, SetItalic),
    Property("underline", Underline, SetUnderline),
    Method("getFonts", GetFonts, Receiver::ClassObject),
};

// new FontObject() starts empty but for the default character set; its arguments are ignored.
constexpr ClassDefinition kFontObject{
    .name = "FontObject",
    .text = "[object FontObject]",
    .members = kMembers,
    .use = ClassObjectUse::NewOnly,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterFontObjectClass(Engine& engine) { BindClass(engine, kFontObject); }

Value NewFontObject(Engine& engine, const ui::FontRecord& record) {
    return WrapNew(engine, kFontObject, new FontRecord(record));
}

const ui::FontRecord* FontRecordOf(const Value& value) { return InstanceOf<FontRecord>(value, kFontObject); }

} // namespace lumox
