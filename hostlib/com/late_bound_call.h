// A call of an IDispatch member by name, without type information: GetIDsOfNames, the generic
// conversion of the arguments (reversed into DISPPARAMS), Invoke with LOCALE_SYSTEM_DEFAULT and
// the conversion of the result. An argument that is a script object goes by reference: its
// `value` is passed and, after a successful call, the value the object left there is written
// back (method calls only: a stored value is converted as it is). Every VARIANT of the call is
// cleared on every path, a script error included.
#pragma once

#include "engine/value/value.h"
#include "framework/com/variant.h"

#include <oaidl.h>

#include <span>
#include <string>
#include <string_view>

namespace lumox {

struct Engine;

enum class CallKind {
    Method,  // DISPATCH_METHOD | DISPATCH_PROPERTYGET: members that are properties are called too
    Get,     // DISPATCH_PROPERTYGET
    Put,     // DISPATCH_PROPERTYPUT, the last argument the value
};

struct CallOutcome {
    bool ok = false;
    Value result;            // undefined unless the call succeeded and gave a value
    HRESULT hr = S_OK;
    std::u16string error;    // the failure's text (never empty when !ok)
};

// The member id of `name`; DISP_E_UNKNOWNNAME or another failure in `hr`.
HRESULT MemberId(IDispatch* object, std::u16string_view name, DISPID& id);

CallOutcome CallMember(Engine& engine, IDispatch* object, std::u16string_view name, CallKind kind,
                       std::span<const Value> arguments);
// The same for a member whose id is known. With `raw`, the result is left there as it came and
// not converted.
CallOutcome CallMemberId(Engine& engine, IDispatch* object, DISPID id, CallKind kind, std::span<const Value> arguments,
                         framework::Variant* raw = nullptr);

} // namespace lumox
