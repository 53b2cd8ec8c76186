#include "test_object.h"

#include "item_collection.h"

#include <olectl.h>

#include <cwchar>
#include <string>

namespace lxtest {

namespace {

HRESULT GiveText(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

constexpr DISPID kFired = 1;
constexpr DISPID kAsked = 2;
constexpr DISPID kLevel = 12;

} // namespace

HRESULT TestObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IProvideClassInfo)) {
        *out = static_cast<IProvideClassInfo*>(this);
    } else if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else {
        return DispatchObject::QueryInterface(iid, out);
    }
    AddRef();
    return S_OK;
}

HRESULT TestObject::GetClassInfo(ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    return LoadServerTypeInfo(CLSID_LxTest, info);
}

HRESULT TestObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr) *points = nullptr;
    return E_NOTIMPL;
}

HRESULT TestObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    if (IsEqualIID(iid, DIID_LxTestEvents)) *point = &events_;
    else if (IsEqualIID(iid, IID_IPropertyNotifySink)) *point = &propertyNotify_;
    else return CONNECT_E_NOCONNECTION;
    (*point)->AddRef();
    return S_OK;
}

void TestObject::fireEvent(DISPID id, DISPPARAMS& params) {
    AddRef();  // a sink may drop the last reference to this object
    for (IDispatch* sink : events_.sinks<IDispatch>(IID_IDispatch)) {
        sink->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
    Release();
}

HRESULT TestObject::Fire(LONG number, BSTR text) {
    VARIANT arguments[2];  // last to first
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = text;
    arguments[1].vt = VT_I4;
    arguments[1].lVal = number;
    DISPPARAMS params{arguments, nullptr, 2, 0};
    fireEvent(kFired, params);
    return S_OK;
}

HRESULT TestObject::Ask(VARIANT question, VARIANT* answer) {
    if (answer == nullptr) return E_POINTER;
    VariantInit(answer);
    const HRESULT hr = VariantCopy(answer, &question);
    if (FAILED(hr)) return hr;
    VARIANT argument;
    argument.vt = VT_BYREF | VT_VARIANT;
    argument.pvarVal = answer;
    DISPPARAMS params{&argument, nullptr, 1, 0};
    fireEvent(kAsked, params);
    return S_OK;
}

HRESULT TestObject::get_Level(LONG* level) {
    if (level == nullptr) return E_POINTER;
    *level = level_;
    return S_OK;
}

// Any sink that answers S_FALSE refuses the edit; the store then keeps the value and succeeds.
HRESULT TestObject::put_Level(LONG level) {
    AddRef();
    bool refused = false;
    for (IPropertyNotifySink* sink : propertyNotify_.sinks<IPropertyNotifySink>(IID_IPropertyNotifySink)) {
        if (!refused && sink->OnRequestEdit(kLevel) == S_FALSE) refused = true;
        sink->Release();
    }
    if (!refused) {
        level_ = level;
        for (IPropertyNotifySink* sink : propertyNotify_.sinks<IPropertyNotifySink>(IID_IPropertyNotifySink)) {
            sink->OnChanged(kLevel);
            sink->Release();
        }
    }
    Release();
    return S_OK;
}

HRESULT TestObject::put_OneSink(VARIANT_BOOL on) {
    events_.limitToOneSink(on != VARIANT_FALSE);
    return S_OK;
}

HRESULT TestObject::get_EventSinks(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<LONG>(events_.sinkCount());
    return S_OK;
}

HRESULT TestObject::get_NotifySinks(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<LONG>(propertyNotify_.sinkCount());
    return S_OK;
}

HRESULT TestObject::Bracket(BSTR* text) {
    if (text == nullptr) return E_POINTER;
    const std::wstring bracketed = L"[" + std::wstring(*text != nullptr ? *text : L"", SysStringLen(*text)) + L"]";
    BSTR replaced = nullptr;
    const HRESULT hr = GiveText(bracketed, &replaced);
    if (FAILED(hr)) return hr;
    SysFreeString(*text);
    *text = replaced;
    return S_OK;
}

HRESULT TestObject::Describe(VARIANT value, BSTR* description) {
    if (description == nullptr) return E_POINTER;
    const VARIANT* seen = &value;
    while (V_VT(seen) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(seen) != nullptr) seen = V_VARIANTREF(seen);
    VARTYPE element = VT_EMPTY;
    UINT dimensions = 0;
    if ((V_VT(seen) & VT_ARRAY) != 0) {
        SAFEARRAY* array = (V_VT(seen) & VT_BYREF) != 0 ? *V_ARRAYREF(seen) : V_ARRAY(seen);
        if (array != nullptr) {
            SafeArrayGetVartype(array, &element);
            dimensions = SafeArrayGetDim(array);
        }
    }
    wchar_t text[96];
    std::swprintf(text, 96, L"vt 0x%04X element 0x%04X dims %u", V_VT(seen), element, dimensions);
    std::wstring result = text;
    if (V_VT(seen) == VT_ERROR) {
        std::swprintf(text, 96, L" scode 0x%08lX", static_cast<unsigned long>(V_ERROR(seen)));
        result += text;
    }
    return GiveText(result, description);
}

HRESULT TestObject::get_When(DATE* when) {
    if (when == nullptr) return E_POINTER;
    *when = when_;
    return S_OK;
}

HRESULT TestObject::put_When(DATE when) {
    when_ = when;
    return S_OK;
}

HRESULT TestObject::AddInts(LONG a, LONG b, LONG* sum) {
    if (sum == nullptr) return E_POINTER;
    *sum = static_cast<LONG>(static_cast<unsigned long>(a) + static_cast<unsigned long>(b));
    return S_OK;
}

// The failure is described through the thread's error info, which DispInvoke turns into the
// EXCEPINFO of DISP_E_EXCEPTION.
HRESULT TestObject::Raise() {
    ICreateErrorInfo* made = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&made))) {
        made->SetSource(const_cast<LPOLESTR>(L"LxTest"));
        made->SetDescription(const_cast<LPOLESTR>(L"raised on purpose"));
        made->SetHelpFile(const_cast<LPOLESTR>(L"help.chm"));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(made->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        made->Release();
    }
    return E_FAIL;
}

HRESULT TestObject::get_Coll(ILxCollection** collection) {
    if (collection == nullptr) return E_POINTER;
    return MakeDispatchObject<ItemCollection>(collection);
}

HRESULT TestObject::get_Label(LONG number, BSTR* label) {
    if (label == nullptr) return E_POINTER;
    return GiveText(L"label " + std::to_wstring(number), label);
}

HRESULT TestObject::putref_Target(IDispatch*) {
    targetFlags_ = lastInvokeFlags_;
    return S_OK;
}

HRESULT TestObject::get_TargetFlags(LONG* flags) {
    if (flags == nullptr) return E_POINTER;
    *flags = targetFlags_;
    return S_OK;
}

} // namespace lxtest
