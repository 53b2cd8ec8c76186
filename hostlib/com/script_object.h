// An object of an open script engine (its global object or a named item) as a ScriptHost hands it
// to scripts: calls go to the engine late-bound, by name and member id, while the engine is open;
// once it is closed they answer E_UNEXPECTED instead of reaching a closed engine.
//
// It shows no type information. A script engine's members are all VARIANT-typed, so typed calls
// gain nothing, and Wine's JScript faults building the type information of a global object that
// holds an automation object.
#pragma once

#include "framework/com/com_ptr.h"

#include <oaidl.h>

namespace lumox {

class ScriptHostSite;

class ScriptObject final : public IDispatch {
public:
    static framework::ComPtr<IDispatch> create(framework::ComPtr<IDispatch> target,
                                               framework::ComPtr<ScriptHostSite> site);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    ScriptObject(framework::ComPtr<IDispatch> target, framework::ComPtr<ScriptHostSite> site);
    ~ScriptObject();

    bool live() const;

    LONG references_ = 1;
    framework::ComPtr<IDispatch> target_;
    framework::ComPtr<ScriptHostSite> site_;
    unsigned generation_;  // the site's opening the target belongs to
};

} // namespace lumox
