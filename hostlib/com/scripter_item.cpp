#include "hostlib/com/scripter_item.h"

#include "framework/com/untyped_dispatch.h"
#include "framework/com/variant.h"
#include "framework/core/guard.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/object_creation.h"

#include <optional>
#include <string>

namespace lumox {
namespace {

HRESULT Raise(EXCEPINFO* exception, HRESULT failure) {
    if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"Scripter");
        exception->bstrDescription = SysAllocString(HresultText(failure).c_str());
        exception->scode = failure;
    }
    return DISP_E_EXCEPTION;
}

} // namespace

framework::ComPtr<ScripterItem> ScripterItem::create() {
    return framework::ComPtr<ScripterItem>::attach(new ScripterItem);
}

STDMETHODIMP ScripterItem::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ScripterItem::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ScripterItem::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP ScripterItem::GetTypeInfoCount(UINT* count) { return framework::untyped_dispatch::typeInfoCount(count); }
STDMETHODIMP ScripterItem::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return framework::untyped_dispatch::typeInfo(info);
}

STDMETHODIMP ScripterItem::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (names[0] == nullptr || _wcsicmp(names[0], L"HostCreateObject") != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = kHostCreateObjectId;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // the method has no named parameters
}

// HostCreateObject(name): VBScript calls it as a method or a property get, JScript as a method.
STDMETHODIMP ScripterItem::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* exception, UINT* argumentError) {
    return framework::guarded("Scripter.Invoke", E_UNEXPECTED, [&]() -> HRESULT {
        if (id != kHostCreateObjectId) return DISP_E_MEMBERNOTFOUND;
        if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
        if (params == nullptr || params->cArgs != 1 || params->rgvarg == nullptr) return DISP_E_BADPARAMCOUNT;
        if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        const std::optional<std::wstring> name = framework::Variant::copyOf(params->rgvarg[0]).toText();
        if (!name) {
            if (argumentError != nullptr) *argumentError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        Creation creation = CreateObjectByName(*name, nullptr);
        if (!creation.object) return Raise(exception, creation.hr);
        if (result != nullptr) {
            VariantInit(result);
            result->vt = VT_DISPATCH;
            result->pdispVal = creation.object.detach();
        }
        return S_OK;
    });
}

} // namespace lumox
