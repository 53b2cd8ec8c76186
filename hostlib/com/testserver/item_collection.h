// The collection the test object's Coll gives: three texts counted from 1, with Item, Count and a
// property-style _NewEnum.
#pragma once

#include "dispatch_object.h"
#include "lx_test_server.h"

namespace lxtest {

class ItemCollection : public DispatchObject<ILxCollection> {
public:
    HRESULT STDMETHODCALLTYPE Item(LONG index, VARIANT* item) override;
    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) override;
};

// The texts of the collection, in order.
constexpr const wchar_t* kCollectionItems[] = {L"alpha", L"beta", L"gamma"};
constexpr LONG kCollectionSize = 3;

} // namespace lxtest
