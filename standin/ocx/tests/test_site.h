// A minimal container site for the control's own tests: client site, in-place site and the
// ambient properties (user mode, UI not dead, US English), hosting in one window.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

namespace lumox::standin::test {

// One object behind three interfaces with a single reference count. Release deletes it, so it must
// be created with new and never placed on the stack.
class TestSite final : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    // The window is only borrowed: nothing here destroys it, so it has to outlive the site. The
    // position serves as both position and clip rectangle.
    TestSite(HWND window, RECT position) : window_(window), position_(position) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override;

    // Reports success without storing anything.
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK is the consent the control needs before it activates in place; S_FALSE would refuse it.
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    // Counted so that a test can check that the control announces each change of state.
    STDMETHODIMP OnInPlaceActivate() override { ++activations; return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { ++deactivations; return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    // Names are not resolved; ambient properties are reached by their fixed ids alone.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override;

    // Read directly by tests; equal once each activation has been followed by its deactivation.
    int activations = 0, deactivations = 0;

private:
    // Starts at 1 for the creator, who must call Release once when done.
    ULONG references_ = 1;
    HWND window_;
    RECT position_;
};

} // namespace lumox::standin::test
