// The receiver of an object's events: an IDispatch that answers for one source interface and
// hands each event to a handler, either with copies of its arguments in declaration order
// (by-reference arguments read through) or with the DISPPARAMS as they came, so that a handler
// can store into by-reference arguments. The owner detaches it at tear-down; events after that
// are ignored and answered S_OK. A handler runs guarded: no C++ exception leaves Invoke.
#pragma once

#include "framework/com/com_ptr.h"
#include "framework/com/variant.h"

#include <oaidl.h>

#include <functional>
#include <vector>

namespace lumox::framework {

class EventSink final : public IDispatch {
public:
    using Handler = std::function<HRESULT(DISPID id, std::vector<Variant>& arguments, VARIANT* result)>;
    // `params` are the caller's (never null: an event without any comes as an empty set).
    using ParamsHandler = std::function<HRESULT(DISPID id, DISPPARAMS& params, VARIANT* result)>;

    static ComPtr<EventSink> create(REFIID events, Handler handler);
    static ComPtr<EventSink> createWithParams(REFIID events, ParamsHandler handler);
    void detach() { handler_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    EventSink(REFIID events, ParamsHandler handler) : events_(events), handler_(std::move(handler)) {}
    ~EventSink() = default;

    LONG references_ = 1;
    IID events_;
    ParamsHandler handler_;
};

} // namespace lumox::framework
