// The container-facing interfaces: OLE object, in-place activation, control, persistence,
// class information and the connection point container.
#include "standin/ocx/control.h"

#include "standin/ocx/identifiers.h"
#include "standin/ocx/log_file.h"
#include "standin/ocx/module.h"
#include "standin/ocx/text.h"

#include <cstdio>
#include <string_view>

namespace lumox::standin {

namespace {

// Carries the control through its life with a container: sited, activated in a child window,
// sized, deactivated and closed. SetClientSite stores the site that DoVerb falls back on, activate
// creates the window and takes the in-place pointers, and InPlaceDeactivate gives them up in the
// reverse sense, also when called from Close. Calls to the container can re-enter the control or
// drop its last reference, so teardown clears state before calling out and holds a reference of
// its own meanwhile. The remaining methods give fixed answers or keep small pieces of state such
// as the extent and the advise holder.
template <typename T>
void ReleaseAndClear(T*& pointer) {
    if (pointer) {
        // The member is cleared first because Release may run code that calls back into the
        // control, which must not find the old pointer.
        T* held = pointer;
        pointer = nullptr;
        held->Release();
    }
}

} // namespace

// ---- IOleObject ----

STDMETHODIMP StandinControl::SetClientSite(IOleClientSite* site) {
    WriteLog({"Call", "SetClientSite", site ? "site" : "null"});
    // The new reference is taken before the old one is dropped. If the same site is set again, the
    // other order could destroy it in between.
    if (site)
        site->AddRef();
    ReleaseAndClear(clientSite_);
    clientSite_ = site;
    return S_OK;
}

STDMETHODIMP StandinControl::GetClientSite(IOleClientSite** site) {
    if (!site)
        return E_POINTER;
    *site = clientSite_;
    // With no site set the caller gets null together with S_OK, so it has to test the pointer.
    if (clientSite_)
        clientSite_->AddRef();
    return S_OK;
}

STDMETHODIMP StandinControl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP StandinControl::Close(DWORD) {
    WriteLog({"Close"});
    // Deactivation and the close notice may make the container release the control; this reference
    // keeps the members valid until both are done.
    AddRef();
    clock_.stop(); // no event after the container closed us
    InPlaceDeactivate();
    // Sent after deactivation, so the sinks hear of the close when the window is already gone.
    if (adviseHolder_)
        adviseHolder_->SendOnClose();
    Release();
    return S_OK;
}

STDMETHODIMP StandinControl::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

STDMETHODIMP StandinControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP StandinControl::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }

STDMETHODIMP StandinControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data)
        *data = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP StandinControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT position) {
    try {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE: return activate(site ? site : clientSite_, parent, position, false);
        case OLEIVERB_UIACTIVATE: return activate(site ? site : clientSite_, parent, position, true);
        case OLEIVERB_HIDE:
            if (window_)
                ShowWindow(window_, SW_HIDE);
            return S_OK;
        // There is never an undo state to discard, so the verb succeeds at once.
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        // A success code: callers that test only with FAILED will not notice that the verb was not
        // carried out.
        default: return OLEOBJ_S_INVALIDVERB;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Two stages: in-place activation, done only when there is no window, then UI activation on
// request. A control that is already active in place can thus be made UI active by a later verb.
HRESULT StandinControl::activate(IOleClientSite* site, HWND parent, LPCRECT position, bool uiActivate) {
    // A switch for testing how a container copes with refusal. It comes before anything is
    // changed, so there is nothing to undo.
    if (StepMustFail(L"activate")) {
        WriteLog({"Error", "in-place activation refused (LUMOX_STANDIN_FAIL=activate)"});
        return E_FAIL;
    }
    if (!window_) {
        if (!site)
            return E_UNEXPECTED;
        IOleInPlaceSite* inPlace = nullptr;
        if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace))))
            return E_NOINTERFACE;
        // The site says no with S_FALSE, which is a success code, so FAILED would miss it.
        if (inPlace->CanInPlaceActivate() != S_OK) {
            inPlace->Release();
            return E_FAIL;
        }
        // From here on the site counts the control as active, so a failure below has to be
        // answered with OnInPlaceDeactivate.
        inPlace->OnInPlaceActivate();
        HWND siteWindow = nullptr;
        inPlace->GetWindow(&siteWindow);
        RECT pos = position ? *position : RECT{0, 0, 0, 0}, clip = pos;
        OLEINPLACEFRAMEINFO frameInfo = {};
        frameInfo.cb = sizeof frameInfo;
        // GetWindowContext overwrites both pointers, so references still held are released first.
        ReleaseAndClear(frame_);
        ReleaseAndClear(uiWindow_);
        // Not fatal: the control then runs without a frame. Both pointers are reset so that
        // nothing left in them is released later.
        if (FAILED(inPlace->GetWindowContext(&frame_, &uiWindow_, &pos, &clip, &frameInfo))) {
            frame_ = nullptr;
            uiWindow_ = nullptr;
        }
        // The position passed with the verb wins over the one the site has just written to pos;
        // without it the site's is used.
        if (position)
            pos = *position;
        if (!parent)
            parent = siteWindow;
        window_ = CreateOwnedWindow(this, parent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pos);
        if (!window_) {
            // Read at once, because the calls below could change the thread's last error.
            const DWORD error = GetLastError();
            inPlace->OnInPlaceDeactivate();
            inPlace->Release();
            ReleaseAndClear(frame_);
            ReleaseAndClear(uiWindow_);
            WriteLog({"Error", "cannot create the control window (error " + std::to_string(error) + ")"});
            return E_FAIL;
        }
        ReleaseAndClear(inPlaceSite_);
        // The reference from QueryInterface passes to the member, so inPlace is not released on
        // this path.
        inPlaceSite_ = inPlace;
        logAmbientProperties();
        if (clientSite_)
            clientSite_->ShowObject();
    } else if (!IsWindowVisible(window_)) {
        ShowWindow(window_, SW_SHOWNA); // shown again after OLEIVERB_HIDE
    }
    // The flag is set before the site is told, so a UI activation requested from within
    // OnUIActivate does not run this block again.
    if (uiActivate && !uiActive_ && inPlaceSite_) {
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        if (frame_)
            frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
        if (uiWindow_)
            uiWindow_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
        SetFocus(window_);
    }
    return S_OK;
}

// Logs the ambient properties a control reads at activation, for the container's tests.
void StandinControl::logAmbientProperties() {
    if (!clientSite_)
        return;
    IDispatch* ambient = nullptr;
    if (FAILED(clientSite_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient))))
        return;
    const std::pair<DISPID, const char*> wanted[] = {
        {DISPID_AMBIENT_USERMODE, "UserMode"}, {DISPID_AMBIENT_UIDEAD, "UIDead"}, {DISPID_AMBIENT_LOCALEID, "LocaleID"}};
    for (const auto& [id, name] : wanted) {
        VARIANT value;
        // Makes the VariantClear below valid even when Invoke fails and writes nothing.
        VariantInit(&value);
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        std::string text = "(none)";
        if (SUCCEEDED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                      nullptr))) {
            DispatchValue converted;
            // Booleans are converted as 'b' so that they are logged as flags; the rest are tried
            // as numbers. What cannot be converted stays "(none)", the same as a property the
            // container lacks.
            if (value.vt == VT_BOOL && SUCCEEDED(ValueFromVariant(value, 'b', converted)))
                text = converted.logText();
            else if (SUCCEEDED(ValueFromVariant(value, 'l', converted)))
                text = converted.logText();
        }
        VariantClear(&value);
        WriteLog({"Call", "Ambient", name, text});
    }
    ambient->Release();
}

STDMETHODIMP StandinControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs)
        *verbs = nullptr;
    // Only says that there is no list of verbs to show; DoVerb still handles the standard OLEIVERB
    // values.
    return OLEOBJ_E_NOVERBS;
}

STDMETHODIMP StandinControl::Update() { return S_OK; }
STDMETHODIMP StandinControl::IsUpToDate() { return S_OK; }

STDMETHODIMP StandinControl::GetUserClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = kControlClass;
    return S_OK;
}

STDMETHODIMP StandinControl::GetUserType(DWORD, LPOLESTR* type) {
    if (!type)
        return E_POINTER;
    *type = nullptr;
    // Asks OLE to take the type name from the registry.
    return OLE_S_USEREG;
}

STDMETHODIMP StandinControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    // Only remembered, in units of 0.01 mm. The window keeps its size until the container calls
    // SetObjectRects.
    extent_ = *size;
    return S_OK;
}

STDMETHODIMP StandinControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP StandinControl::Advise(IAdviseSink* sink, DWORD* connection) {
    if (!sink || !connection)
        return E_POINTER;
    if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(&adviseHolder_)))
        return E_OUTOFMEMORY;
    return adviseHolder_->Advise(sink, connection);
}

STDMETHODIMP StandinControl::Unadvise(DWORD connection) {
    // Without a holder nobody has ever subscribed, so no connection number can be valid.
    return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP StandinControl::EnumAdvise(IEnumSTATDATA** advise) {
    if (!advise)
        return E_POINTER;
    *advise = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advise) : E_FAIL;
}

// Asks the container to set the site before loading or initialising the control, and to activate
// it whenever it is visible. The aspect is ignored.
STDMETHODIMP StandinControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status)
        return E_POINTER;
    *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
              OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
}

STDMETHODIMP StandinControl::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----

STDMETHODIMP StandinControl::GetWindow(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP StandinControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP StandinControl::InPlaceDeactivate() {
    // Makes repeated calls harmless, such as a Close after the container has already deactivated
    // the control.
    if (!window_ && !inPlaceSite_)
        return S_OK;
    WriteLog({"Call", "InPlaceDeactivate"});
    AddRef();
    // Must come first: it still needs the frame, the UI window and the site that are released
    // below.
    UIDeactivate();
    if (window_) {
        HWND window = window_;
        // Cleared before DestroyWindow, which sends messages while it runs, so code reached from
        // them sees no window.
        window_ = nullptr;
        DestroyWindow(window);
    }
    ReleaseAndClear(frame_);
    ReleaseAndClear(uiWindow_);
    if (inPlaceSite_) {
        IOleInPlaceSite* site = inPlaceSite_;
        // Cleared before the site is told, so a nested InPlaceDeactivate returns at its first test
        // and the site is notified once.
        inPlaceSite_ = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
    }
    Release();
    return S_OK;
}

STDMETHODIMP StandinControl::UIDeactivate() {
    if (!uiActive_)
        return S_OK;
    // Cleared before the container is called, so a nested UIDeactivate does nothing.
    uiActive_ = false;
    if (uiWindow_)
        uiWindow_->SetActiveObject(nullptr, nullptr);
    if (frame_)
        frame_->SetActiveObject(nullptr, nullptr);
    // FALSE says that no undo state is kept, in line with ReactivateAndUndo.
    if (inPlaceSite_)
        inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

STDMETHODIMP StandinControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position)
        return E_POINTER;
    // The rectangle is in the parent's client coordinates and MoveWindow wants a size: {10, 20,
    // 210, 120} becomes 200 by 100 at (10, 20). Without a window the position is not kept, as
    // activate gets its own.
    if (window_)
        MoveWindow(window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

STDMETHODIMP StandinControl::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }
// S_FALSE means the key was not used, so the container goes on to translate it itself.
STDMETHODIMP StandinControl::TranslateAccelerator(LPMSG) { return S_FALSE; }
STDMETHODIMP StandinControl::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP StandinControl::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP StandinControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
STDMETHODIMP StandinControl::EnableModeless(BOOL) { return S_OK; }

// ---- IOleControl ----

STDMETHODIMP StandinControl::GetControlInfo(CONTROLINFO* info) {
    if (!info)
        return E_POINTER;
    // No accelerators are offered, so the container has no mnemonics to forward.
    info->cb = sizeof *info;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP StandinControl::OnMnemonic(MSG*) { return S_OK; }
STDMETHODIMP StandinControl::OnAmbientPropertyChange(DISPID) { return S_OK; }
STDMETHODIMP StandinControl::FreezeEvents(BOOL) { return S_OK; }

// ---- IProvideClassInfo2: there is no type library ----

STDMETHODIMP StandinControl::GetClassInfo(ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP StandinControl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid)
        return E_POINTER;
    // Events are the only interface asked for this way; it is the same id that FindConnectionPoint
    // accepts.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
        return E_INVALIDARG;
    *guid = kEventsInterface;
    return S_OK;
}

// ---- IPersistStreamInit: nothing is persisted ----

STDMETHODIMP StandinControl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }
// S_FALSE means unchanged, so a container that asks has no reason to save.
STDMETHODIMP StandinControl::IsDirty() { return S_FALSE; }
// Succeeds without reading, so the stream position stays where it was, which matches a Save that
// writes nothing.
STDMETHODIMP StandinControl::Load(LPSTREAM) { return S_OK; }
STDMETHODIMP StandinControl::Save(LPSTREAM, BOOL) { return S_OK; }

STDMETHODIMP StandinControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size)
        return E_POINTER;
    // Zero bytes, because Save writes none.
    size->QuadPart = 0;
    return S_OK;
}

STDMETHODIMP StandinControl::InitNew() { return S_OK; }

// ---- IPersistPropertyBag ----

STDMETHODIMP StandinControl::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag)
        return E_POINTER;
    std::string movie;
    for (const wchar_t* name : {L"Movie", L"Src", L"FlashVars"}) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        const HRESULT hr = bag->Read(name, &value, log);
        if (SUCCEEDED(hr) && value.vt == VT_BSTR) {
            const std::string text = Utf8FromWide(value.bstrVal ? value.bstrVal : L"");
            WriteLog({"Bag", Utf8FromWide(name), text});
            if (std::wstring_view(name) == L"Movie")
                movie = text;
            else if (std::wstring_view(name) == L"FlashVars")
                stored_[170] = DispatchValue::Text(text);
        } else {
            char error[32];
            std::snprintf(error, sizeof error, "error 0x%08lX", static_cast<unsigned long>(hr));
            WriteLog({"Bag", Utf8FromWide(name), error});
        }
        VariantClear(&value);
    }
    if (!movie.empty()) {
        stored_[102] = DispatchValue::Text(movie);
        loadMovie(movie);
    }
    return S_OK;
}

STDMETHODIMP StandinControl::Save(IPropertyBag*, BOOL, BOOL) { return S_OK; }

// ---- IConnectionPointContainer ----

STDMETHODIMP StandinControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP StandinControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // There is one connection point, so any other interface id is refused with the output already
    // null.
    if (iid != kEventsInterface)
        return CONNECT_E_NOCONNECTION;
    *point = &events_;
    // The caller receives a counted reference and has to release it.
    events_.AddRef();
    return S_OK;
}

} // namespace lumox::standin
