/*
 * Makes one late-bound call on an IDispatch and folds its outcome into a single HRESULT. The
 * arguments are reversed into DISPPARAMS, the answer is collected in a local Variant, and
 * exception details are reduced to a code before their strings are freed.
 */
#include "framework/com/dispatch_call.h"

#include <vector>

namespace lumox::framework {

HRESULT invokeDispatch(IDispatch* object, DISPID id, WORD flags, std::span<const Variant> arguments,
                       Variant* result) {
    if (!object) return E_POINTER;
    // DISPPARAMS lists the arguments last to first. The VARIANTs are lent, not copied: Invoke
    // does not take them over.
    std::vector<VARIANT> reversed;
    reversed.reserve(arguments.size());
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->get());

    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    // A property write must name its new value with DISPID_PROPERTYPUT.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT argumentError = 0;
    Variant answer;
    HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? answer.put() : nullptr,
                                &exception, &argumentError);
    if (hr == DISP_E_EXCEPTION) {
        // The object may postpone filling in the details, so this runs before scode and wCode are
        // read.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        // scode wins over wCode; a wCode of 1001 becomes 0x800203E9. With neither set,
        // DISP_E_EXCEPTION stays.
        if (FAILED(exception.scode)) hr = exception.scode;
        else if (exception.wCode) hr = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_DISPATCH, exception.wCode);
    }
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (result) *result = SUCCEEDED(hr) ? std::move(answer) : Variant();
    return hr;
}

} // namespace lumox::framework
