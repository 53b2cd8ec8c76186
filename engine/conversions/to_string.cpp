/*
 * Turns a value of any tag into a string value. Plain tags are formatted directly, while arrays,
 * objects and natives are asked through their toString method, which can run other code. A failed
 * call or an unusable answer yields a fixed text instead of an error, and ToPrimitive relies on
 * that for its last step.
 */
#include "engine/conversions/conversion_call.h"
#include "engine/conversions/conversions.h"
#include "engine/conversions/number_format.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"

namespace lumox {

namespace {

// The result of a toString call, or the fallback text "object".
Value ConvertedOrObject(Engine& engine, const Value& value) {
    Value result;
    if (CallConversionMethod(engine, value, engine.idToString, result)) {
        if (result.tag == TAG_STRING) return result;
        // A native answering with another primitive: its text, without calling anything again.
        if (value.tag == TAG_NATIVE && IsPrimitive(result)) return ToString(engine, result);
    }
    // Reached when the call fails, when the answer is not primitive, or when a non-native answers
    // with a primitive other than a string.
    return StringFromAnsi(engine, "object");
}

} // namespace

Value ToString(Engine& engine, const Value& value) {
    switch (value.tag) {
    case TAG_UNDEFINED:
    case TAG_NULL: return StringFromAnsi(engine, "undefined");
    case TAG_BOOLEAN: return StringFromAnsi(engine, value.as.boolean != 0 ? "true" : "false");
    case TAG_INTEGER: return StringFromAnsi(engine, FormatInteger(value.as.integer));
    case TAG_DOUBLE: return StringFromAnsi(engine, FormatGeneral(value.as.real));
    case TAG_NAN: return StringFromAnsi(engine, "NaN");
    case TAG_STRING: return value;
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE: return ConvertedOrObject(engine, value);
    case TAG_FUNCTION: return StringFromAnsi(engine, "[object Function]");
    case TAG_SYMBOL: return StringFromAnsi(engine, SymbolName(engine, value.as.symbol));
    default: return StringFromAnsi(engine, "unknown");
    }
}

} // namespace lumox
