#include "hostlib/com/object_creation.h"

#include <objbase.h>

namespace lumox {
namespace {

using framework::ComPtr;

Creation Created(ComPtr<IDispatch> object, HRESULT hr) {
    Creation creation;
    if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
    creation.hr = hr;
    if (SUCCEEDED(hr)) creation.object = std::move(object);
    return creation;
}

Creation FromClassId(const CLSID& clsid) {
    ComPtr<IDispatch> object;
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                        object.putVoid());
    return Created(std::move(object), hr);
}

// False when the name does not parse as a moniker.
bool FromMoniker(const std::wstring& name, Creation& creation) {
    ComPtr<IBindCtx> context;
    if (FAILED(CreateBindCtx(0, context.put()))) return false;
    ComPtr<IMoniker> moniker;
    ULONG eaten = 0;
    if (FAILED(MkParseDisplayName(context.get(), name.c_str(), &eaten, moniker.put())) || !moniker) return false;
    ComPtr<IDispatch> object;
    const HRESULT hr = moniker->BindToObject(context.get(), nullptr, IID_IDispatch, object.putVoid());
    creation = Created(std::move(object), hr);
    return true;
}

} // namespace

Creation CreateObjectByName(const std::wstring& name, const RegistrationFreeClasses* classes) {
    CLSID clsid{};
    const HRESULT progIdResult = CLSIDFromProgID(name.c_str(), &clsid);
    if (SUCCEEDED(progIdResult) || SUCCEEDED(CLSIDFromString(name.c_str(), &clsid))) return FromClassId(clsid);
    Creation creation;
    if (classes != nullptr) {
        HRESULT hr = S_FALSE;
        ComPtr<IDispatch> object = classes->create(name, hr);
        if (hr != S_FALSE) return Created(std::move(object), hr);
    }
    if (FromMoniker(name, creation)) return creation;
    creation.hr = FAILED(progIdResult) ? progIdResult : CO_E_CLASSSTRING;
    return creation;
}

ComPtr<IDispatch> DispatchFromPointer(std::int64_t pointer) {
    if (pointer <= 0 || pointer > 0xFFFFFFFFLL) return nullptr;
    auto* object = reinterpret_cast<IUnknown*>(static_cast<std::uintptr_t>(pointer));
    if (IsBadReadPtr(object, sizeof(void*))) return nullptr;
    const void* table = *reinterpret_cast<void* const*>(object);
    if (IsBadReadPtr(table, 3 * sizeof(void*))) return nullptr;  // QueryInterface, AddRef, Release
    ComPtr<IDispatch> dispatch;
    if (FAILED(object->QueryInterface(IID_IDispatch, dispatch.putVoid()))) return nullptr;
    return dispatch;
}

} // namespace lumox
