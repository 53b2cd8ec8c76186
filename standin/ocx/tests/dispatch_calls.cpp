/*
 * Each helper packs one kind of IDispatch::Invoke call and hands back its HRESULT untouched, so a
 * test can check failures as well as values. Var owns the values on both sides; the VARIANTs
 * inside DISPPARAMS only borrow them.
 */
#include "standin/ocx/tests/dispatch_calls.h"

namespace lumox::standin::test {

HRESULT Get(IDispatch* target, DISPID id, Var& result) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Invoke writes over the result, so a BSTR left from an earlier call must be freed first.
    VariantClear(&result.v);
    return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result.v, nullptr, nullptr);
}

HRESULT Put(IDispatch* target, DISPID id, const Var& value) {
    // A shallow copy: value still owns any BSTR, so this copy must not be cleared.
    VARIANT argument = value.v;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, &named, 1, 1};
    return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

HRESULT Call(IDispatch* target, DISPID id, const std::vector<Var>& arguments, Var* result) {
    std::vector<VARIANT> reversed;
    // Arguments {a, b} go over as {b, a}.
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        reversed.push_back(it->v);
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (result)
        VariantClear(&result->v);
    return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result ? &result->v : nullptr,
                          nullptr, nullptr);
}

} // namespace lumox::standin::test
