// The test object: one member for each kind of call the host converts (see the type library).
#pragma once

#include "dispatch_object.h"
#include "lx_test_server.h"

namespace lxtest {

class TestObject : public DispatchObject<ILxTest> {
public:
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

private:
    DATE when_ = 43890.5;  // 2020-02-29 12:00
    LONG targetFlags_ = 0;
};

} // namespace lxtest
