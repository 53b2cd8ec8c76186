/*
 * Copies a string's units without conversion; other values go through ToString and are then
 * widened. The caller owns the result.
 */
#include "engine/builtins/corelib/argument_text.h"

#include "engine/conversions/conversions.h"
#include "engine/strings/string_record.h"

namespace lumox {

std::u16string ArgumentText(Engine& engine, const Value& value) {
    if (value.tag == TAG_STRING) return std::u16string(value.as.string->view());
    return StringToWide(ToString(engine, value));
}

} // namespace lumox
