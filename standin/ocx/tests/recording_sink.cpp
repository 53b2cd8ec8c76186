/*
 * Stands in for a container's event handler: the control finds it through QueryInterface and calls
 * Invoke, which turns the arguments into text, stores the event and then runs the handler.
 */
#include "standin/ocx/tests/recording_sink.h"

#include "standin/ocx/identifiers.h"

namespace lumox::standin::test {

STDMETHODIMP RecordingSink::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kEventsInterface)
        return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) RecordingSink::Release() {
    // Kept in a local because references_ is gone after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP RecordingSink::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

STDMETHODIMP RecordingSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP RecordingSink::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) {
    if (flags != DISPATCH_METHOD || !params)
        return E_INVALIDARG;
    Event event{id, {}};
    // DISPPARAMS holds the last argument first, so counting down restores declaration order: with
    // cArgs 2 it visits 1, then 0.
    for (UINT i = params->cArgs; i-- > 0;) {
        const VARIANT& v = params->rgvarg[i];
        argumentTypes.push_back(v.vt);
        event.arguments.push_back(v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal))
                                                               : std::wstring(L"<not a BSTR>"));
    }
    // Stored before the handler runs, so the handler already finds it in events.
    events.push_back(event);
    if (handler)
        handler(event);
    return S_OK;
}

} // namespace lumox::standin::test
