// Calls a dispatch interface by id, as a container does: property get and put (with the
// DISPID_PROPERTYPUT named argument) and methods with their arguments in declaration order.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace lumox::standin::test {

// An owned VARIANT.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    Var(const wchar_t* text) : Var() { v.vt = VT_BSTR; v.bstrVal = SysAllocString(text); }
    Var(long number) : Var() { v.vt = VT_I4; v.lVal = number; }
    Var(int number) : Var(static_cast<long>(number)) {}
    Var(bool flag) : Var() { v.vt = VT_BOOL; v.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE; }
    Var(double real) : Var() { v.vt = VT_R8; v.dblVal = real; }
    Var(const Var& other) : Var() { VariantCopy(&v, const_cast<VARIANT*>(&other.v)); }
    Var& operator=(const Var& other) { VariantCopy(&v, const_cast<VARIANT*>(&other.v)); return *this; }
    ~Var() { VariantClear(&v); }
    std::wstring text() const { return v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L""; }
};

HRESULT Get(IDispatch* target, DISPID id, Var& result);
HRESULT Put(IDispatch* target, DISPID id, const Var& value);
HRESULT Call(IDispatch* target, DISPID id, const std::vector<Var>& arguments, Var* result = nullptr);

} // namespace lumox::standin::test
