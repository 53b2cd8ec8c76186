// An automation object over the dual interface `Interface`: reference counting, QueryInterface
// and the four IDispatch members, the calls going through DispInvoke and the type info of the
// server's own type library. The derived class implements the interface's own members.
#pragma once

#include "server_module.h"

namespace lxtest {

template <class Interface>
class DispatchObject : public Interface {
public:
    DispatchObject() { AddModuleReference(); }
    virtual ~DispatchObject() {
        if (typeInfo_ != nullptr) typeInfo_->Release();
        ReleaseModuleReference();
    }
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // The type info; an object without it cannot be handed out.
    HRESULT loadTypeInfo() { return LoadServerTypeInfo(__uuidof(Interface), &typeInfo_); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, __uuidof(Interface))) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        typeInfo_->AddRef();
        *out = typeInfo_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return DispGetIDsOfNames(typeInfo_, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override {
        lastInvokeFlags_ = flags;
        return DispInvoke(static_cast<Interface*>(this), typeInfo_, id, flags, parameters, result, exception,
                          argumentError);
    }

protected:
    WORD lastInvokeFlags_ = 0;  // the flags of the call being dispatched

private:
    LONG references_ = 1;
    ITypeInfo* typeInfo_ = nullptr;
};

// Makes an object of type T and gives its interface, or fails when its type info cannot be loaded.
template <class T, class Interface>
HRESULT MakeDispatchObject(Interface** out) {
    T* object = new T();
    const HRESULT hr = object->loadTypeInfo();
    if (FAILED(hr)) {
        object->Release();
        *out = nullptr;
        return hr;
    }
    *out = object;
    return S_OK;
}

} // namespace lxtest
