/*
 * Hosts an ActiveX control in three stages: the object is created and initialised, its events are
 * connected, and it is activated in place, after which its window is subclassed. Each stage
 * records what it reached in members and flags, and destroyControl reads them to undo just those
 * steps, so it serves a failed creation, an explicit tear-down and the destructor alike. Events
 * come in through the sink and end at the virtual onEvent, while painting, moving and accelerators
 * go out through interfaces queried from the object.
 */
#include "framework/activex/activex_control.h"

namespace lumox::framework {

ActiveXControl::~ActiveXControl() { destroyControl(); }

HRESULT ActiveXControl::createControl(const Spec& spec) {
    // A second call is refused until destroyControl has run; a failed creation has already cleaned
    // up, so it may be tried again.
    if (object_ || handle()) return E_UNEXPECTED;
    HRESULT hr = instantiate(spec);
    // Connecting before activation lets events fired while the control activates reach onEvent.
    if (SUCCEEDED(hr) && spec.events) hr = connectEvents(*spec.events);
    if (SUCCEEDED(hr)) hr = activate(spec);
    if (FAILED(hr)) destroyControl();
    return hr;
}

HRESULT ActiveXControl::instantiate(const Spec& spec) {
    ComPtr<IClassFactory> factory;
    HRESULT hr;
    if (spec.controlFile.empty()) {
        hr = CoGetClassObject(spec.classId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid());
    } else {
        hr = ControlModule::load(spec.controlFile, module_);
        if (SUCCEEDED(hr)) hr = module_->getClassObject(spec.classId, IID_IClassFactory, factory.putVoid());
    }
    // A success code with a null pointer counts as a failure, so the calls below never go through
    // null.
    if (SUCCEEDED(hr) && !factory) hr = E_NOINTERFACE;
    if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, IID_IUnknown, object_.putVoid());
    if (SUCCEEDED(hr) && !object_) hr = E_NOINTERFACE;
    if (FAILED(hr)) return hr;

    oleObject_ = object_.as<IOleObject>(IID_IOleObject);
    if (!oleObject_) return E_NOINTERFACE;
    dispatch_ = object_.as<IDispatch>(IID_IDispatch);
    site_ = ControlSite::create(spec.parent, spec.rect);

    DWORD misc = 0;
    // The result is ignored: if misc stays 0, the site is set after initialisation.
    oleObject_->GetMiscStatus(DVASPECT_CONTENT, &misc);
    const bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    // Controls with this flag expect their site, and so its ambient properties, while they load or
    // initialise; the others get it afterwards.
    if (siteFirst) {
        hr = oleObject_->SetClientSite(site_.get());
        if (FAILED(hr)) return hr;
        clientSiteSet_ = true;
    }
    ComPtr<IPersistPropertyBag> fromBag;
    if (spec.propertyBag) fromBag = object_.as<IPersistPropertyBag>(IID_IPersistPropertyBag);
    if (fromBag) {
        hr = fromBag->Load(spec.propertyBag, nullptr);
        // Also taken when a bag was given but the control cannot load from one. A control with
        // neither interface goes on uninitialised.
        if (FAILED(hr)) return hr;
    } else if (auto persist = object_.as<IPersistStreamInit>(IID_IPersistStreamInit)) {
        hr = persist->InitNew();
        if (FAILED(hr)) return hr;
    }
    if (!siteFirst) {
        hr = oleObject_->SetClientSite(site_.get());
        if (FAILED(hr)) return hr;
        clientSiteSet_ = true;
    }
    return S_OK;
}

HRESULT ActiveXControl::connectEvents(const IID& events) {
    auto container = object_.as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return E_NOINTERFACE;
    ComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(events, point.put());
    if (FAILED(hr)) return hr;
    sink_ = EventSink::create(events, [this](DISPID id, std::vector<Variant>& arguments, VARIANT* result) {
        return onEvent(id, arguments, result);
    });
    hr = point->Advise(sink_.get(), &cookie_);
    if (FAILED(hr)) return hr;
    // Stored only after Advise succeeded, so a set connection_ means that cookie_ is valid for
    // Unadvise.
    connection_ = std::move(point);
    return S_OK;
}

HRESULT ActiveXControl::activate(const Spec& spec) {
    RECT rect = spec.rect;
    activated_ = true; // from here on InPlaceDeactivate belongs to the tear-down
    HRESULT hr = oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, spec.parent, &rect);
    if (FAILED(hr)) return hr;
    inPlaceObject_ = object_.as<IOleInPlaceObject>(IID_IOleInPlaceObject);
    if (!inPlaceObject_) return E_NOINTERFACE;
    site_->setInPlaceObject(inPlaceObject_.get());
    HWND window = nullptr;
    if (FAILED(inPlaceObject_->GetWindow(&window)) || !window) return E_FAIL;
    // The control id lets the parent address this window like any other child, for example with
    // GetDlgItem.
    SetWindowLongPtrW(window, GWLP_ID, static_cast<LONG_PTR>(spec.id));
    if (!subclass(window)) return E_FAIL;
    ShowWindow(window, spec.visible ? SW_SHOWNA : SW_HIDE);
    return S_OK;
}

void ActiveXControl::destroyControl() {
    unsubclass();
    if (connection_) {
        connection_->Unadvise(cookie_);
        connection_.reset();
        cookie_ = 0;
    }
    if (sink_) {
        // The control may still hold the sink, whose lambda captures this object as a bare
        // pointer; releasing our reference alone would not cut that link.
        sink_->detach();
        sink_.reset();
    }
    if (activated_) {
        activated_ = false;
        if (site_) site_->setInPlaceObject(nullptr);
        // inPlaceObject_ is still null when activation failed at DoVerb, so the interface is then
        // queried afresh.
        if (auto inPlace = inPlaceObject_ ? inPlaceObject_ : object_.as<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
            inPlace->InPlaceDeactivate();
        }
    }
    if (oleObject_) {
        oleObject_->Close(OLECLOSE_NOSAVE);
        if (clientSiteSet_) oleObject_->SetClientSite(nullptr);
        clientSiteSet_ = false;
    }
    inPlaceObject_.reset();
    dispatch_.reset();
    oleObject_.reset();
    object_.reset();
    if (site_) {
        site_->detach();
        site_.reset();
    }
    // Comes last because the code of a control loaded from a file lives in this module: every
    // interface pointer must be released before it can go.
    module_.reset();
}

HRESULT ActiveXControl::draw(HDC dc, const RECT& bounds) {
    auto view = object_.as<IViewObject>(IID_IViewObject);
    if (!view) return E_NOINTERFACE;
    RECTL area{bounds.left, bounds.top, bounds.right, bounds.bottom};
    return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &area, nullptr, nullptr, 0);
}

void ActiveXControl::moveTo(const RECT& rect) {
    if (!site_) return;
    // Stored first, so the site already holds the new rectangle if the control calls back during
    // SetObjectRects.
    site_->setPosition(rect);
    if (inPlaceObject_) inPlaceObject_->SetObjectRects(&rect, &rect);
}

void ActiveXControl::focus() {
    if (handle() && GetFocus() != handle()) SetFocus(handle());
}

bool ActiveXControl::translateAccelerator(MSG& message) {
    ComPtr<IOleInPlaceActiveObject> active(site_ ? site_->activeObject() : nullptr);
    if (!active) active = object_.as<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    // S_FALSE also passes SUCCEEDED but means the key was not used, hence the comparison with
    // S_OK.
    return active && active->TranslateAccelerator(&message) == S_OK;
}

HRESULT ActiveXControl::onEvent(DISPID, std::vector<Variant>&, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }

} // namespace lumox::framework
