// The IDispatch members of an object that is called only by dispatch id and has no type
// information (the ambient properties of a site, an event sink): no type info, no names.
#pragma once

#include <oaidl.h>

namespace lumox::framework::untyped_dispatch {

inline HRESULT typeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

inline HRESULT typeInfo(ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

inline HRESULT idsOfNames(UINT count, DISPID* ids) {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

} // namespace lumox::framework::untyped_dispatch
