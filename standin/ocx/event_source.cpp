/*
 * Keeps a list of advised sinks and calls Invoke on them when an event fires. Each entry owns one
 * reference, taken in Advise and given back by Unadvise or unadviseAll. Sinks can call back into
 * this object, so the list is brought to its final state before foreign code runs. It has no lock:
 * calls must not overlap on different threads.
 */
#include "standin/ocx/event_source.h"

#include "standin/ocx/identifiers.h"
#include "standin/ocx/log_file.h"
#include "standin/ocx/text.h"

namespace lumox::standin {

// Only the connection point's own interfaces are answered here; the control is reached through
// GetConnectionPointContainer.
STDMETHODIMP EventSource::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP EventSource::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = kEventsInterface;
    return S_OK;
}

STDMETHODIMP EventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    *container = container_;
    container_->AddRef();
    return S_OK;
}

STDMETHODIMP EventSource::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    IDispatch* dispatch = nullptr;
    // A sink may answer to the events interface alone; as a dispinterface it has the layout of
    // IDispatch, so the pointer is usable as one. Plain IDispatch is the second choice. The
    // reference gained by the query is the one the list keeps.
    if (FAILED(sink->QueryInterface(kEventsInterface, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    connections_.push_back({nextCookie_, dispatch});
    *cookie = nextCookie_++;
    WriteLog({"Call", "Advise", std::to_string(*cookie)});
    return S_OK;
}

STDMETHODIMP EventSource::Unadvise(DWORD cookie) {
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->cookie == cookie) {
            IDispatch* sink = it->sink;
            // Erased before the release, since Release may run code that changes the list and
            // would invalidate the iterator.
            connections_.erase(it);
            WriteLog({"Call", "Unadvise", std::to_string(cookie)});
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventSource::EnumConnections(IEnumConnections** connections) {
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

void EventSource::unadviseAll() {
    std::vector<Connection> left;
    // Emptied first, so a sink that calls back during its release finds no connections.
    left.swap(connections_);
    for (const Connection& c : left)
        c.sink->Release();
}

void EventSource::fire(DISPID id, const std::vector<std::wstring>& arguments) {
    // A handler may unadvise, or advise others: fire to the sinks connected now, each held.
    std::vector<IDispatch*> sinks;
    for (const Connection& c : connections_) {
        c.sink->AddRef();
        sinks.push_back(c.sink);
    }
    std::vector<VARIANT> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Filled from the end: of two arguments, the first lands in values[1] and the second in
        // values[0].
        VARIANT& v = values[arguments.size() - 1 - i];
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(arguments[i].data(), static_cast<UINT>(arguments[i].size()));
    }
    DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    for (IDispatch* sink : sinks) {
        // The sinks share one argument array, which is freed after the last call. A failing
        // handler is logged and does not keep the event from the others.
        const HRESULT hr = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                                        nullptr, nullptr);
        if (FAILED(hr))
            WriteLog({"Error", "event " + std::to_string(id) + " handler failed: " + HexResult(hr)});
        sink->Release();
    }
    for (VARIANT& v : values)
        VariantClear(&v);
}

} // namespace lumox::standin
