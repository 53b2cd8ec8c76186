/*
 * Decides which script values a pointer member accepts and how wide a scalar block behind it must
 * be. Both functions first check for a pointer kind, then go by the pointee's kind.
 */
#include "engine/interop/struct/pointer_rules.h"

#include "engine/interop/struct/member_kind.h"

namespace lumox::interop {

bool pointerAccepts(std::uint32_t kind, ScriptValueKind value) {
    if (!isPointerKind(kind)) return false;
    switch (pointeeKind(kind)) {
    case 0: return true; // a plain pointer
    case KIND_CHAR: case KIND_UNSIGNED_CHAR: case KIND_SHORT: case KIND_UNSIGNED_SHORT:
    // Strings and streams are accepted whatever the integer's width.
    case KIND_INT: case KIND_UNSIGNED_INT: case KIND_INT64: case KIND_UNSIGNED_INT64:
        return value == ScriptValueKind::Boolean || value == ScriptValueKind::Integer ||
               value == ScriptValueKind::String || value == ScriptValueKind::StringStream;
    case KIND_BOOLEAN: return value == ScriptValueKind::Boolean;
    case KIND_FLOAT: case KIND_DOUBLE: return value == ScriptValueKind::Double;
    case KIND_STRUCT: return value == ScriptValueKind::Struct;
    default: return false;
    }
}

// Plain and structure pointers depend on scalarWidth giving 0 for a pointee without a scalar form.
std::uint32_t pointeeWidth(std::uint32_t kind) {
    return isPointerKind(kind) ? scalarWidth(pointeeKind(kind)) : 0;
}

} // namespace lumox::interop
