// FontObject: a font description (face, size, colour, weight, style) that the font dialogue
// gives and printing draws with.
#pragma once

#include "engine/value/value.h"
#include "hostlib/ui/font_record.h"

namespace lumox {

struct Engine;

void RegisterFontObjectClass(Engine& engine);

// A new FontObject holding `record`; null when the class is not bound.
Value NewFontObject(Engine& engine, const ui::FontRecord& record);
// The record of a FontObject; null for any other value.
const ui::FontRecord* FontRecordOf(const Value& value);

} // namespace lumox
