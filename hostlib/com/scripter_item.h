// "Scripter", the automation object a ScriptHost gives every script engine it opens as a named
// item. Its one method, HostCreateObject(name), makes an automation object the way
// `new ActiveXObject(name)` does and returns it; a failure raises an automation exception whose
// description is the system's text for the failure.
#pragma once

#include "framework/com/com_ptr.h"

#include <oaidl.h>

namespace lumox {

// The member id of HostCreateObject.
constexpr DISPID kHostCreateObjectId = 1;

class ScripterItem final : public IDispatch {
public:
    static framework::ComPtr<ScripterItem> create();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    ScripterItem() = default;
    ~ScripterItem() = default;

    LONG references_ = 1;
};

} // namespace lumox
