// One connection point of the test object: the sinks advised for one interface, each held with
// its cookie. It lives inside its container and counts its references there. With the one-sink
// limit on, a second Advise fails with CONNECT_E_ADVISELIMIT, as some servers' points do.
#pragma once

#include <ocidl.h>

#include <vector>

namespace lxtest {

class ConnectionPoint : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, REFIID iid) : container_(container), iid_(iid) {}
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    void limitToOneSink(bool on) { oneSink_ = on; }
    std::size_t sinkCount() const { return connections_.size(); }
    // The sinks as they are now, each asked for `Sink` and held by the caller: a sink may
    // unadvise, or destroy what advised it, while it is being called.
    template <class Sink>
    std::vector<Sink*> sinks(REFIID sinkIid) const {
        std::vector<Sink*> found;
        for (const CONNECTDATA& connection : connections_) {
            Sink* sink = nullptr;
            if (SUCCEEDED(connection.pUnk->QueryInterface(sinkIid, reinterpret_cast<void**>(&sink)))) {
                found.push_back(sink);
            }
        }
        return found;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

private:
    IConnectionPointContainer& container_;
    IID iid_;
    bool oneSink_ = false;
    DWORD lastCookie_ = 0;
    std::vector<CONNECTDATA> connections_;
};

} // namespace lxtest
