// An ActiveX control hosted as a child window: created from its registered class or from a
// control file, initialised, activated in place with a given control id, connected to an event
// interface, and torn down in one order exactly once (also after a creation that failed
// halfway). The control's window is subclassed by this object.
#pragma once

#include "framework/activex/control_module.h"
#include "framework/activex/control_site.h"
#include "framework/activex/event_sink.h"
#include "framework/com/com_ptr.h"
#include "framework/window/window.h"

#include <oaidl.h>
#include <ocidl.h>

#include <memory>
#include <string>
#include <vector>

namespace lumox::framework {

class ActiveXControl : public Window {
public:
    struct Spec {
        CLSID classId{};
        std::wstring controlFile; // empty: the class registered for classId
        HWND parent = nullptr;
        RECT rect{};
        UINT id = 0;
        bool visible = true;
        const IID* events = nullptr; // the source interface whose events onEvent receives
        // When set and the control loads from a property bag, it is initialised from this one
        // instead of as a new object.
        IPropertyBag* propertyBag = nullptr;
    };

    ActiveXControl() = default;
    ~ActiveXControl() override;

    HRESULT createControl(const Spec& spec);
    // Unadvise, InPlaceDeactivate, Close, SetClientSite(NULL), Release; then the control file
    // goes once it allows. Only the steps creation reached are undone, and only once.
    void destroyControl();

    bool exists() const { return static_cast<bool>(object_); }
    IUnknown* object() const { return object_.get(); }
    IDispatch* dispatch() const { return dispatch_.get(); }
    // The control file's module while a control from it exists; null for a registered class.
    HMODULE module() const { return module_ ? module_->handle() : nullptr; }

    // IViewObject::Draw of the content into `dc` within `bounds`.
    HRESULT draw(HDC dc, const RECT& bounds);
    // SetObjectRects: the control moves its own window.
    void moveTo(const RECT& rect) override;
    void focus();
    bool translateAccelerator(MSG& message) override;

protected:
    // An event of the connected interface, arguments in declaration order.
    virtual HRESULT onEvent(DISPID id, std::vector<Variant>& arguments, VARIANT* result);

private:
    HRESULT instantiate(const Spec& spec);
    HRESULT activate(const Spec& spec);
    HRESULT connectEvents(const IID& events);

    std::shared_ptr<ControlModule> module_;
    ComPtr<IUnknown> object_;
    ComPtr<IOleObject> oleObject_;
    ComPtr<IOleInPlaceObject> inPlaceObject_;
    ComPtr<IDispatch> dispatch_;
    ComPtr<ControlSite> site_;
    bool clientSiteSet_ = false;
    bool activated_ = false;
    ComPtr<EventSink> sink_;
    ComPtr<IConnectionPoint> connection_;
    DWORD cookie_ = 0;
};

} // namespace lumox::framework
