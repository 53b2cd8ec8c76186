// An event sink for the control's tests: records each event with its arguments in declaration
// order and may run a handler for it.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

namespace lumox::standin::test {

struct Event {
    DISPID id;
    std::vector<std::wstring> arguments;
};

class RecordingSink final : public IDispatch {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

    std::vector<Event> events;
    std::vector<VARTYPE> argumentTypes; // of every argument received
    std::function<void(const Event&)> handler;

private:
    ULONG references_ = 1;
};

} // namespace lumox::standin::test
