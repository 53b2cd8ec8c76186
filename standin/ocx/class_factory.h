// The class object DllGetClassObject hands out; it makes stand-in controls.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <unknwn.h>

namespace lumox::standin {

// Must live on the heap, because the last Release deletes it. Copying is off, as a copy would take
// over a count of references that nobody holds on it.
class ClassFactory final : public IClassFactory {
public:
    ClassFactory();
    ~ClassFactory();
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    // Starts at 1 for whoever creates the factory, who must release that reference even after a
    // successful QueryInterface.
    LONG references_ = 1;
};

} // namespace lumox::standin
