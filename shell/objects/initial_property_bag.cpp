#include "shell/objects/initial_property_bag.h"

#include "framework/com/variant.h"

#include <new>
#include <string>

namespace lumox::objects {
namespace {

class InitialPropertyBag final : public IPropertyBag {
public:
    explicit InitialPropertyBag(InitialProperties properties) : properties_(std::move(properties)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IPropertyBag) {
            *object = static_cast<IPropertyBag*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        if (name == nullptr || value == nullptr) return E_POINTER;
        const std::wstring wide(name);
        const auto found = properties_.find(std::u16string(wide.begin(), wide.end()));
        if (!found) return E_INVALIDARG;
        framework::Variant text(std::wstring_view(reinterpret_cast<const wchar_t*>(found->data()), found->size()));
        const VARTYPE wanted = value->vt == VT_EMPTY ? static_cast<VARTYPE>(VT_BSTR) : value->vt;
        VARIANT converted;
        VariantInit(&converted);
        // Only plain values: a request for an object or an array is no conversion of a text.
        if ((wanted & ~VT_TYPEMASK) != 0 || wanted == VT_DISPATCH || wanted == VT_UNKNOWN || wanted == VT_RECORD)
            return E_INVALIDARG;
        const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&text.get()), 0, wanted);
        if (FAILED(hr)) return hr;
        VariantClear(value);
        *value = converted;
        return S_OK;
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

private:
    ~InitialPropertyBag() = default;

    InitialProperties properties_;
    LONG references_ = 1;
};

} // namespace

framework::ComPtr<IPropertyBag> NewInitialPropertyBag(InitialProperties properties) {
    auto* made = new (std::nothrow) InitialPropertyBag(std::move(properties));
    return framework::ComPtr<IPropertyBag>::attach(made);
}

} // namespace lumox::objects
