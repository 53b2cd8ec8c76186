#include "hostlib/com/by_reference_store.h"

#include "framework/com/variant.h"

#include <cstring>

namespace lumox {

HRESULT StoreThroughReference(VARIANT& argument, const VARIANT& value) {
    if ((argument.vt & VT_BYREF) == 0 || argument.byref == nullptr) return S_FALSE;
    const VARTYPE type = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
    if (type == VT_VARIANT) return VariantCopy(argument.pvarVal, const_cast<VARIANT*>(&value));  // clears what was there
    if ((type & (VT_ARRAY | VT_VECTOR)) != 0) return DISP_E_TYPEMISMATCH;
    framework::Variant converted;
    VARIANT* held = converted.put();
    if (FAILED(VariantChangeType(held, const_cast<VARIANT*>(&value), 0, type))) return DISP_E_TYPEMISMATCH;
    switch (type) {
    case VT_BSTR:
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = held->bstrVal;
        held->vt = VT_EMPTY;  // handed over
        return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (*argument.ppunkVal != nullptr) (*argument.ppunkVal)->Release();
        *argument.ppunkVal = held->punkVal;
        held->vt = VT_EMPTY;
        return S_OK;
    case VT_I1:
    case VT_UI1: std::memcpy(argument.byref, &held->bVal, 1); return S_OK;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: std::memcpy(argument.byref, &held->iVal, 2); return S_OK;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: std::memcpy(argument.byref, &held->lVal, 4); return S_OK;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY: std::memcpy(argument.byref, &held->llVal, 8); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

} // namespace lumox
