#include "hostlib/com/property_notify_sink.h"

#include "framework/core/guard.h"

#include <new>

namespace lumox {

framework::ComPtr<PropertyNotifySink> PropertyNotifySink::create(Callback callback) {
    return framework::ComPtr<PropertyNotifySink>::attach(new (std::nothrow) PropertyNotifySink(std::move(callback)));
}

STDMETHODIMP PropertyNotifySink::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyNotifySink) {
        *object = static_cast<IPropertyNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) PropertyNotifySink::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) PropertyNotifySink::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

HRESULT PropertyNotifySink::deliver(Notice notice, DISPID id) {
    if (!callback_) return S_OK;
    return framework::guarded("property notification", S_OK, [&] {
        Callback callback = callback_;  // the callback may turn notifications off
        return callback(notice, id);
    });
}

STDMETHODIMP PropertyNotifySink::OnChanged(DISPID id) { return deliver(Notice::Changed, id); }
STDMETHODIMP PropertyNotifySink::OnRequestEdit(DISPID id) { return deliver(Notice::RequestEdit, id); }

} // namespace lumox
