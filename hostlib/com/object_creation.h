// Making the object behind `new ActiveXObject(...)`.
//
// By name, in this order: the ProgID, the CLSID text (either gives CoCreateInstance, in process
// or in a local server), then the registration-free classes recorded for the engine, then a moniker (MkParseDisplayName, BindToObject). A failure answers the
// HRESULT of the step that decided it: CoCreateInstance once a CLSID was found, the moniker's
// binding once the name parsed as one, and otherwise the ProgID lookup.
//
// By interface pointer: an integer that points at readable memory whose first word (the vtable)
// points at readable memory too; the object is then asked for IDispatch, and that reference is
// the one kept (the caller's own stays the caller's).
#pragma once

#include "framework/com/com_ptr.h"
#include "hostlib/com/registration_free.h"

#include <oaidl.h>

#include <cstdint>
#include <string>

namespace lumox {

struct Creation {
    framework::ComPtr<IDispatch> object;
    HRESULT hr = E_FAIL;
};

// `classes` may be null (no registration-free classes).
Creation CreateObjectByName(const std::wstring& name, const RegistrationFreeClasses* classes);

// Null for zero, values beyond 32 bits, unreadable pointers and objects without IDispatch.
framework::ComPtr<IDispatch> DispatchFromPointer(std::int64_t pointer);

} // namespace lumox
