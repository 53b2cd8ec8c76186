// The IEnumConnections over a snapshot of a connection point's sinks (each held for the
// enumerator's life).
#pragma once

#include <ocidl.h>

#include <vector>

namespace lxtest {

class ConnectionEnumerator : public IEnumConnections {
public:
    // Takes a reference to each sink of `connections`.
    explicit ConnectionEnumerator(const std::vector<CONNECTDATA>& connections, ULONG position = 0);
    virtual ~ConnectionEnumerator();
    ConnectionEnumerator(const ConnectionEnumerator&) = delete;
    ConnectionEnumerator& operator=(const ConnectionEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** copy) override;

private:
    LONG references_ = 1;
    std::vector<CONNECTDATA> connections_;
    ULONG position_;
};

} // namespace lxtest
