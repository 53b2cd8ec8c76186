/*
 * Receives a control's events as a COM object and passes them to a handler function. Invoke is the
 * entry for each event: it checks the parameters and calls the stored handler under a guard. A
 * sink made by create adds a step that turns the raw parameters into a vector in declaration
 * order, while createWithParams hands them over untouched.
 */
#include "framework/activex/event_sink.h"

#include "framework/com/untyped_dispatch.h"
#include "framework/core/guard.h"

namespace lumox::framework {

ComPtr<EventSink> EventSink::create(REFIID events, Handler handler) {
    return createWithParams(events, [handler = std::move(handler)](DISPID id, DISPPARAMS& params, VARIANT* result) {
        std::vector<Variant> arguments;
        arguments.reserve(params.cArgs);
        // IDispatch passes arguments last first: for f(a, b), rgvarg[0] is b and rgvarg[1] is a,
        // so i runs 1, 0 and yields a, b. With no arguments the loop ends at once.
        for (UINT i = params.cArgs; i-- > 0;) arguments.push_back(Variant::copyOf(params.rgvarg[i]));
        return handler(id, arguments, result);
    });
}

ComPtr<EventSink> EventSink::createWithParams(REFIID events, ParamsHandler handler) {
    return ComPtr<EventSink>::attach(new EventSink(events, std::move(handler)));
}

STDMETHODIMP EventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // An event dispinterface adds no vtable entries to IDispatch, so the same pointer answers for
    // events_ as well.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) EventSink::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) EventSink::Release() {
    // Kept in a local because the members are gone after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP EventSink::GetTypeInfoCount(UINT* count) { return untyped_dispatch::typeInfoCount(count); }
STDMETHODIMP EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return untyped_dispatch::typeInfo(info); }
STDMETHODIMP EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    return untyped_dispatch::idsOfNames(count, ids);
}

STDMETHODIMP EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                               UINT*) {
    if (!handler_) return S_OK; // torn down: the event has no one to go to
    return guarded("event handler", E_UNEXPECTED, [&] {
        DISPPARAMS none{};
        DISPPARAMS& given = params ? *params : none;
        // Stops a count without an array before the loop in create would index it.
        if (given.cArgs && !given.rgvarg) return E_INVALIDARG;
        ParamsHandler handler = handler_; // the handler may tear its owner down
        return handler(id, given, result);
    });
}

} // namespace lumox::framework
