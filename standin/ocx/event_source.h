// The connection point of the events interface: keeps the advised sinks and fires events to
// them with their arguments in the order IDispatch::Invoke expects (the last one first).
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace lumox::standin {

class EventSource final : public IConnectionPoint {
public:
    // container: the control, whose reference count this object shares.
    explicit EventSource(IConnectionPointContainer* container) : container_(container) {}
    ~EventSource() { unadviseAll(); }
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return container_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return container_->Release(); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

    // Arguments in declaration order; each goes over as a BSTR.
    void fire(DISPID id, const std::vector<std::wstring>& arguments);
    void unadviseAll();

private:
    struct Connection {
        DWORD cookie;
        IDispatch* sink;
    };
    IConnectionPointContainer* container_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

} // namespace lumox::standin
