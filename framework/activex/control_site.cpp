/*
 * Answers a hosted control's questions about its surroundings and records what the control reports
 * back. On activation the control gets the parent window, its rectangle and a frame, which is this
 * same object. Position requests are granted and sent back through the in-place object, while
 * menus, tool space and container services are declined. The owner and the control share the
 * object by reference count, so it can outlive its owner's use; detach then clears the window and
 * the control pointers that the methods test.
 */
#include "framework/activex/control_site.h"

#include "framework/com/untyped_dispatch.h"

#include <olectl.h>

namespace lumox::framework {

ComPtr<ControlSite> ControlSite::create(HWND parent, const RECT& position) {
    // The count starts at 1, and attach takes over that reference instead of adding one, which
    // would keep the site alive for good.
    return ComPtr<ControlSite>::attach(new ControlSite(parent, position));
}

void ControlSite::detach() {
    // A null parent_ also marks the site as detached: GetWindow fails, CanInPlaceActivate answers
    // S_FALSE and SetActiveObject keeps nothing.
    parent_ = nullptr;
    inPlaceObject_ = nullptr;
    activeObject_.reset();
}

STDMETHODIMP ControlSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Several bases derive from IUnknown, and COM compares objects by their IUnknown pointer, so
    // that request must yield the same base each time. Each cast selects the base whose method
    // table the caller expects.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) *object = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IOleControlSite) *object = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IDispatch) *object = static_cast<IDispatch*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ControlSite::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ControlSite::Release() {
    // The count is kept in a local because the object may be gone by the return.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

// IOleClientSite: nothing is saved or linked; the control is always shown.
STDMETHODIMP ControlSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}
STDMETHODIMP ControlSite::ShowObject() { return S_OK; }
STDMETHODIMP ControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// One override serves both the in-place site and the frame, so a control gets the same window from
// either.
STDMETHODIMP ControlSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = parent_;
    return parent_ ? S_OK : E_FAIL;
}
STDMETHODIMP ControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP ControlSite::CanInPlaceActivate() { return parent_ ? S_OK : S_FALSE; }
STDMETHODIMP ControlSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP ControlSite::OnUIActivate() { return S_OK; }

STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    // The pointers are checked before anything is written, so a refused call leaves no output half
    // filled and no extra reference.
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The returned frame carries a reference of its own, which the control must release.
    AddRef();
    *document = nullptr;
    *position = position_;
    *clip = position_;
    frameInfo->fMDIApp = FALSE;
    // The frame window is the top-level ancestor, not the direct parent: for a control in a child
    // pane it is the window around the pane.
    frameInfo->hwndFrame = parent_ ? GetAncestor(parent_, GA_ROOT) : nullptr;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP ControlSite::Scroll(SIZE) { return S_FALSE; }
STDMETHODIMP ControlSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::OnInPlaceDeactivate() {
    // The pointer is not owned, so it must not outlast the activation. A control that deactivates
    // itself is covered too; later position requests are then just recorded.
    inPlaceObject_ = nullptr;
    return S_OK;
}
STDMETHODIMP ControlSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP ControlSite::DeactivateAndUndo() { return S_OK; }

STDMETHODIMP ControlSite::OnPosRectChange(LPCRECT position) {
    if (!position) return E_POINTER;
    // Stored first, so the control is given the site's own copy and a later activation starts from
    // the same rectangle.
    position_ = *position;
    // The request alone moves nothing: the control moves when the container answers with
    // SetObjectRects. The same rectangle serves as position and clip, so nothing is cut off.
    if (inPlaceObject_) inPlaceObject_->SetObjectRects(&position_, &position_);
    return S_OK;
}

// The frame has no tool space and no shared menus.
STDMETHODIMP ControlSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
// Refusing here tells the control to do without toolbars in the frame.
STDMETHODIMP ControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }

STDMETHODIMP ControlSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    // A null object clears the previous one. After detach nothing is stored, as the site and the
    // control could otherwise keep each other alive.
    activeObject_ = ComPtr<IOleInPlaceActiveObject>(parent_ ? object : nullptr);
    return S_OK;
}

STDMETHODIMP ControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP ControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP ControlSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE means the key was not used, so the control goes on handling it; the IOleControlSite
// overload below answers the same.
STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

STDMETHODIMP ControlSite::OnControlInfoChanged() { return S_OK; }
STDMETHODIMP ControlSite::LockInPlaceActive(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::GetExtendedControl(IDispatch** control) {
    if (control) *control = nullptr;
    return E_NOTIMPL;
}

// HIMETRIC (0.01 mm) to and from container pixels at the screen's resolution.
STDMETHODIMP ControlSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    if (!himetric || !container) return E_POINTER;
    HDC screen = GetDC(nullptr);
    const float dpiX = static_cast<float>(GetDeviceCaps(screen, LOGPIXELSX));
    const float dpiY = static_cast<float>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    constexpr float kHimetricPerInch = 2540.0f;
    // Only the direction flags are looked at, so positions and sizes convert alike. At 96 dpi,
    // 2540 HIMETRIC units (one inch) become 96 pixels.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = himetric->x * dpiX / kHimetricPerInch;
        container->y = himetric->y * dpiY / kHimetricPerInch;
    } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // The cast cuts off the fraction, so adding 0.5 rounds positive values to the nearest
        // unit: 2 pixels at 96 dpi are 52.92, which becomes 53.
        himetric->x = static_cast<LONG>(container->x * kHimetricPerInch / dpiX + 0.5f);
        himetric->y = static_cast<LONG>(container->y * kHimetricPerInch / dpiY + 0.5f);
    } else {
        // Without a direction neither point is written.
        return E_INVALIDARG;
    }
    return S_OK;
}

STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, DWORD) { return S_FALSE; }
STDMETHODIMP ControlSite::OnFocus(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

STDMETHODIMP ControlSite::GetTypeInfoCount(UINT* count) { return untyped_dispatch::typeInfoCount(count); }
STDMETHODIMP ControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return untyped_dispatch::typeInfo(info); }
STDMETHODIMP ControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    return untyped_dispatch::idsOfNames(count, ids);
}

STDMETHODIMP ControlSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                 UINT*) {
    // A bit test, so a call that combines DISPATCH_METHOD with DISPATCH_PROPERTYGET is accepted,
    // while a plain property put is refused.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    // Initialised without clearing, since the caller may pass raw memory. An unknown property
    // therefore leaves an empty variant.
    VariantInit(result);
    switch (id) {
    // User mode tells the control that it is running, not being edited in a designer.
    case DISPID_AMBIENT_USERMODE:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(GetUserDefaultLCID());
        return S_OK;
    default:
        // The control is expected to fall back to its own default for an ambient property the
        // container does not offer.
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace lumox::framework
