// Storing a value through a by-reference VARIANT argument (what an event handler leaves in an
// out-parameter), converted to the type the reference points at.
#pragma once

#include <oaidl.h>

namespace lumox {

// S_FALSE for an argument passed by value (nothing to store); DISP_E_TYPEMISMATCH for a value
// that does not convert or a reference type not stored (arrays, records).
HRESULT StoreThroughReference(VARIANT& argument, const VARIANT& value);

} // namespace lumox
