/*
 * Makes controls on request through the COM class factory interface. CreateInstance checks its
 * arguments, then the switch for a forced failure, and only then builds a control and asks it for
 * the wanted interface. Creation and destruction of the factory are reported to the module code.
 */
#include "standin/ocx/class_factory.h"

#include <new>

#include "standin/ocx/control.h"
#include "standin/ocx/log_file.h"
#include "standin/ocx/module.h"
#include "standin/ocx/text.h"

namespace lumox::standin {

ClassFactory::ClassFactory() { ObjectCreated(); }
ClassFactory::~ClassFactory() { ObjectDestroyed(); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
    const LONG left = InterlockedDecrement(&references_);
    // The count is returned from the local, since the member is gone once the object has deleted
    // itself.
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (StepMustFail(L"create")) {
        WriteLog({"Error", "CreateInstance refused (LUMOX_STANDIN_FAIL=create)"});
        return E_FAIL;
    }
    StandinControl* control = nullptr;
    try {
        control = new StandinControl();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    WriteLog({"Create", Utf8FromWide(ModulePath())});
    const HRESULT hr = control->QueryInterface(iid, object);
    // Gives up the reference held since construction. After a successful query the caller's
    // reference keeps the control alive; after a failed one this deletes it, and *object is null.
    control->Release();
    return hr;
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
    LockModule(lock != FALSE);
    return S_OK;
}

} // namespace lumox::standin
