/*
 * Plays the container for the control under test. The control reaches the three interfaces through
 * QueryInterface, asks Invoke for ambient properties, and gets its parent window and rectangle
 * from GetWindow and GetWindowContext. The object lives until its last reference is released.
 */
#include "standin/ocx/tests/test_site.h"

#include <olectl.h>

namespace lumox::standin::test {

STDMETHODIMP TestSite::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The three bases each carry an IUnknown; the request is always answered with the
    // IOleClientSite one, because COM compares that pointer to tell whether two interfaces belong
    // to one object.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TestSite::Release() {
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

// The out pointer is cleared even on failure, so the caller never releases a stray value.
STDMETHODIMP TestSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TestSite::GetContainer(IOleContainer** container) {
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP TestSite::GetWindow(HWND* window) {
    *window = window_;
    return S_OK;
}

STDMETHODIMP TestSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                        LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    *frame = nullptr;
    *document = nullptr;
    *position = position_;
    *clip = position_;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP TestSite::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

STDMETHODIMP TestSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TestSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
    if (!result)
        return E_POINTER;
    // Initialised, not cleared: the caller's VARIANT may hold garbage.
    VariantInit(result);
    switch (id) {
    case DISPID_AMBIENT_USERMODE: result->vt = VT_BOOL; result->boolVal = VARIANT_TRUE; return S_OK;
    case DISPID_AMBIENT_UIDEAD: result->vt = VT_BOOL; result->boolVal = VARIANT_FALSE; return S_OK;
    case DISPID_AMBIENT_LOCALEID: result->vt = VT_I4; result->lVal = 1033; return S_OK;
    // Tells the control that this container lacks the property, so it must use its own default.
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace lumox::standin::test
