#include "connection_enumerator.h"

#include "server_module.h"

namespace lxtest {

ConnectionEnumerator::ConnectionEnumerator(const std::vector<CONNECTDATA>& connections, ULONG position)
    : connections_(connections), position_(position) {
    for (const CONNECTDATA& connection : connections_) connection.pUnk->AddRef();
    AddModuleReference();
}

ConnectionEnumerator::~ConnectionEnumerator() {
    for (const CONNECTDATA& connection : connections_) connection.pUnk->Release();
    ReleaseModuleReference();
}

HRESULT ConnectionEnumerator::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumConnections)) {
        *out = static_cast<IEnumConnections*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionEnumerator::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG ConnectionEnumerator::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Each connection handed out carries a reference of its own, which the caller releases.
HRESULT ConnectionEnumerator::Next(ULONG count, CONNECTDATA* items, ULONG* fetched) {
    if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG given = 0;
    while (given < count && position_ < connections_.size()) {
        items[given] = connections_[position_++];
        items[given].pUnk->AddRef();
        ++given;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT ConnectionEnumerator::Skip(ULONG count) {
    const ULONG left = static_cast<ULONG>(connections_.size()) - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT ConnectionEnumerator::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT ConnectionEnumerator::Clone(IEnumConnections** copy) {
    if (copy == nullptr) return E_POINTER;
    *copy = new ConnectionEnumerator(connections_, position_);
    return S_OK;
}

} // namespace lxtest
