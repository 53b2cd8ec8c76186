// The test object: one member for each kind of call the host converts (see the type library),
// its class information, and connection points for its events and for IPropertyNotifySink.
#pragma once

#include "connection_point.h"
#include "dispatch_object.h"
#include "lx_test_server.h"

#include <ocidl.h>

namespace lxtest {

class TestObject : public DispatchObject<ILxTest>, public IProvideClassInfo, public IConnectionPointContainer {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    // Enumerating the points is not offered (as many servers do not); they are found by IID.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HRESULT STDMETHODCALLTYPE Bracket(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE Describe(VARIANT value, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_When(DATE* when) override;
    HRESULT STDMETHODCALLTYPE put_When(DATE when) override;
    HRESULT STDMETHODCALLTYPE AddInts(LONG a, LONG b, LONG* sum) override;
    HRESULT STDMETHODCALLTYPE Raise() override;
    HRESULT STDMETHODCALLTYPE get_Coll(ILxCollection** collection) override;
    HRESULT STDMETHODCALLTYPE get_Label(LONG number, BSTR* label) override;
    HRESULT STDMETHODCALLTYPE putref_Target(IDispatch* target) override;
    HRESULT STDMETHODCALLTYPE get_TargetFlags(LONG* flags) override;
    HRESULT STDMETHODCALLTYPE Fire(LONG number, BSTR text) override;
    HRESULT STDMETHODCALLTYPE Ask(VARIANT question, VARIANT* answer) override;
    HRESULT STDMETHODCALLTYPE get_Level(LONG* level) override;
    HRESULT STDMETHODCALLTYPE put_Level(LONG level) override;
    HRESULT STDMETHODCALLTYPE put_OneSink(VARIANT_BOOL on) override;
    HRESULT STDMETHODCALLTYPE get_EventSinks(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_NotifySinks(LONG* count) override;

private:
    // Invokes event `id` on every event sink with `params`.
    void fireEvent(DISPID id, DISPPARAMS& params);

    ConnectionPoint events_{*this, DIID_LxTestEvents};
    ConnectionPoint propertyNotify_{*this, IID_IPropertyNotifySink};
    LONG level_ = 1;
    DATE when_ = 43890.5;  // 2020-02-29 12:00
    LONG targetFlags_ = 0;
};

} // namespace lxtest
