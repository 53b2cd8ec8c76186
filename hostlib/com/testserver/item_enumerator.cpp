#include "item_enumerator.h"

#include "item_collection.h"
#include "server_module.h"

namespace lxtest {

ItemEnumerator::ItemEnumerator(ULONG position) : position_(position) { AddModuleReference(); }
ItemEnumerator::~ItemEnumerator() { ReleaseModuleReference(); }

HRESULT ItemEnumerator::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumVARIANT)) {
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ItemEnumerator::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG ItemEnumerator::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT ItemEnumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) {
    if (items == nullptr) return E_POINTER;
    ULONG given = 0;
    for (; given < count && position_ < static_cast<ULONG>(kCollectionSize); ++given, ++position_) {
        VariantInit(&items[given]);
        V_VT(&items[given]) = VT_BSTR;
        V_BSTR(&items[given]) = SysAllocString(kCollectionItems[position_]);
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT ItemEnumerator::Skip(ULONG count) {
    const ULONG left = static_cast<ULONG>(kCollectionSize) - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT ItemEnumerator::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT ItemEnumerator::Clone(IEnumVARIANT** copy) {
    if (copy == nullptr) return E_POINTER;
    *copy = new ItemEnumerator(position_);
    return S_OK;
}

} // namespace lxtest
