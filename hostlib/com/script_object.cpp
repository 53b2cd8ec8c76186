#include "hostlib/com/script_object.h"

#include "framework/com/untyped_dispatch.h"
#include "hostlib/com/script_host_site.h"

#include <utility>

namespace lumox {

using framework::ComPtr;

ComPtr<IDispatch> ScriptObject::create(ComPtr<IDispatch> target, ComPtr<ScriptHostSite> site) {
    return ComPtr<IDispatch>::attach(new ScriptObject(std::move(target), std::move(site)));
}

ScriptObject::ScriptObject(ComPtr<IDispatch> target, ComPtr<ScriptHostSite> site)
    : target_(std::move(target)), site_(std::move(site)), generation_(site_->opening()) {}

ScriptObject::~ScriptObject() = default;

bool ScriptObject::live() const { return site_->isOpen() && site_->opening() == generation_; }

STDMETHODIMP ScriptObject::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ScriptObject::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ScriptObject::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP ScriptObject::GetTypeInfoCount(UINT* count) { return framework::untyped_dispatch::typeInfoCount(count); }
STDMETHODIMP ScriptObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return framework::untyped_dispatch::typeInfo(info);
}

STDMETHODIMP ScriptObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    if (!live()) {
        framework::untyped_dispatch::idsOfNames(count, ids);
        return E_UNEXPECTED;
    }
    return target_->GetIDsOfNames(iid, names, count, locale, ids);
}

STDMETHODIMP ScriptObject::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    if (!live()) return E_UNEXPECTED;
    // The call may close the engine (a script that closes its own host): the target stays held.
    const ComPtr<IDispatch> target = target_;
    return target->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
}

} // namespace lumox
