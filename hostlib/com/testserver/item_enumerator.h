// The IEnumVARIANT over the collection's texts.
#pragma once

#include <oaidl.h>

namespace lxtest {

class ItemEnumerator : public IEnumVARIANT {
public:
    explicit ItemEnumerator(ULONG position = 0);
    virtual ~ItemEnumerator();
    ItemEnumerator(const ItemEnumerator&) = delete;
    ItemEnumerator& operator=(const ItemEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

private:
    LONG references_ = 1;
    ULONG position_;
};

} // namespace lxtest
