#include "item_collection.h"

#include "item_enumerator.h"

namespace lxtest {

HRESULT ItemCollection::Item(LONG index, VARIANT* item) {
    if (item == nullptr) return E_POINTER;
    VariantInit(item);
    if (index < 1 || index > kCollectionSize) return DISP_E_BADINDEX;
    V_VT(item) = VT_BSTR;
    V_BSTR(item) = SysAllocString(kCollectionItems[index - 1]);
    return V_BSTR(item) != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ItemCollection::get_Count(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = kCollectionSize;
    return S_OK;
}

HRESULT ItemCollection::get__NewEnum(IUnknown** enumerator) {
    if (enumerator == nullptr) return E_POINTER;
    *enumerator = new ItemEnumerator();
    return S_OK;
}

} // namespace lxtest
