#include "class_factory.h"

#include "test_object.h"

namespace lxtest {

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() {
    AddModuleReference();
    return 2;
}

ULONG ClassFactory::Release() {
    ReleaseModuleReference();
    return 1;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ILxTest* object = nullptr;
    const HRESULT hr = MakeDispatchObject<TestObject>(&object);
    if (FAILED(hr)) return hr;
    const HRESULT asked = object->QueryInterface(iid, out);
    object->Release();
    return asked;
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    if (lock) {
        AddModuleReference();
    } else {
        ReleaseModuleReference();
    }
    return S_OK;
}

} // namespace lxtest
