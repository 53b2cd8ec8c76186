// Calls through IDispatch::Invoke by dispatch id, arguments in declaration order, property
// writes with the DISPID_PROPERTYPUT named argument. An exception the object raises gives its
// error code; its texts are freed.
#pragma once

#include "framework/com/variant.h"

#include <oaidl.h>

#include <initializer_list>
#include <span>

namespace lumox::framework {

// A value and the HRESULT of the call that gave it (the value is empty when the call failed).
template <class T>
struct DispResult {
    HRESULT hr = E_FAIL;
    T value{};
    bool ok() const { return SUCCEEDED(hr); }
};

HRESULT invokeDispatch(IDispatch* object, DISPID id, WORD flags, std::span<const Variant> arguments,
                       Variant* result);

inline HRESULT callMethod(IDispatch* object, DISPID id, std::initializer_list<Variant> arguments,
                          Variant* result = nullptr) {
    return invokeDispatch(object, id, DISPATCH_METHOD, std::span(arguments.begin(), arguments.size()), result);
}

inline HRESULT getProperty(IDispatch* object, DISPID id, Variant& result) {
    return invokeDispatch(object, id, DISPATCH_PROPERTYGET, {}, &result);
}

inline HRESULT putProperty(IDispatch* object, DISPID id, const Variant& value) {
    return invokeDispatch(object, id, DISPATCH_PROPERTYPUT, std::span(&value, 1), nullptr);
}

} // namespace lumox::framework
