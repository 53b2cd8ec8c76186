// Calls through an object's type information, for members its cached member table lists: the
// FUNCDESC gives the invoke kind, the parameters and their types, and each argument is converted
// to its declared type (a number for the numeric types, truncated for the integer ones; any value
// as its text for VT_BSTR; truthiness for VT_BOOL; a Date for VT_DATE; the ActiveXObject for
// VT_DISPATCH; the generic conversion for VT_VARIANT). Arguments the script did not give pass as
// VT_ERROR DISP_E_PARAMNOTFOUND, and those beyond the declaration are left out. A by-reference
// parameter given a script object takes its `value` and writes the result back. Restricted
// members (the IUnknown and IDispatch entries of dual interfaces, _NewEnum) are refused.
//
// Collection indexing: a property that declares no parameter, called with one integer, is read
// without it, and the integer goes to the Item of the object that comes back (sheet.Cells(3)).
#pragma once

#include "framework/com/com_ptr.h"
#include "hostlib/com/late_bound_call.h"
#include "hostlib/com/type_info_cache.h"

#include <optional>

namespace lumox {

struct Engine;
class TypeInfoCache;

struct TypedMember {
    framework::ComPtr<ITypeInfo> info;
    const TypeMember* member = nullptr;  // in the cache, which lives as long as the engine's class
};

// The member `name` of the object's cached type information; none when the object has no type
// information of a type library, or that lists no such name.
std::optional<TypedMember> FindTypedMember(TypeInfoCache& cache, IDispatch* object, std::u16string_view name);

CallOutcome CallTyped(Engine& engine, IDispatch* object, const TypedMember& typed, CallKind kind,
                      std::span<const Value> arguments);

} // namespace lumox
