/*
 * Reduces a value to a primitive under a hint, and passes or rejects values where an object is
 * expected. Primitives come back unchanged and arrays and functions go to ToString, while objects
 * and natives try their own valueOf and toString. Rejection goes through RaiseError, which throws,
 * so a caller never receives a placeholder.
 */
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversion_call.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/strings/string_record.h"

namespace lumox {

namespace {

bool CallForPrimitive(Engine& engine, const Value& value, SymbolId method, Value& result) {
    // A call that succeeds but yields an object counts as a miss, and ToPrimitive moves on to its
    // next choice.
    return CallConversionMethod(engine, value, method, result) && IsPrimitive(result);
}

[[noreturn]] void CannotConvert(Engine& engine) { RaiseError(engine, "Can't convert to primitive type"); }

} // namespace

bool IsPrimitive(const Value& value) {
    switch (value.tag) {
    case TAG_UNDEFINED:
    case TAG_NULL:
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_DOUBLE:
    case TAG_NAN:
    case TAG_STRING: return true;
    default: return false;
    }
}

Value ToPrimitive(Engine& engine, const Value& value, PrimitiveHint hint) {
    if (IsPrimitive(value)) return value;
    Value result;
    switch (value.tag) {
    case TAG_ARRAY:
    case TAG_FUNCTION:
        return ToString(engine, value);
    case TAG_NATIVE:
        // CannotConvert throws, so the fallthrough is reached only by natives whose class has an
        // invoke operation.
        if (value.as.native->cls == nullptr || value.as.native->cls->invoke == nullptr) CannotConvert(engine);
        [[fallthrough]];
    case TAG_OBJECT:
        if (hint == PrimitiveHint::String) {
            if (CallForPrimitive(engine, value, engine.idToString, result)) return result;
            if (CallForPrimitive(engine, value, engine.idValueOf, result)) return result;
            CannotConvert(engine);
        }
        if (CallForPrimitive(engine, value, engine.idValueOf, result)) return result;
        // No CannotConvert is needed here because ToString has a fallback text: a script object
        // without a primitive valueOf, whose toString returns 5, becomes "object". Under the
        // String hint the same object gives the integer 5.
        return ToString(engine, value);
    default:
        CannotConvert(engine);
    }
}

Value ToObject(Engine& engine, const Value& value) {
    switch (value.tag) {
    case TAG_BOOLEAN:
    case TAG_INTEGER:
    case TAG_DOUBLE:
    case TAG_NAN:
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE:
    case TAG_FUNCTION: return value;
    case TAG_STRING: return StringFromWide(engine, value.as.string->view());
    default: RaiseError(engine, "Can't convert to object");
    }
}

} // namespace lumox
