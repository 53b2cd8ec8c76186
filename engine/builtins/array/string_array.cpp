/*
 * Copies a list of wide texts into a script array one by one, so order and duplicates are kept.
 */
#include "engine/builtins/array/string_array.h"

#include "engine/arrays/array_record.h"
#include "engine/strings/string_record.h"

namespace lumox {

Value NewStringArray(Engine& engine, const std::vector<std::u16string>& texts) {
    ArrayRecord* array = NewArray(engine);
    for (std::size_t k = 0; k < texts.size(); ++k) ArrayPut(engine, array, k, StringFromWide(engine, texts[k]));
    return Value::Array(array);
}

} // namespace lumox
