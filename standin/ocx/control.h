// The stand-in movie control: an in-process ActiveX control with the dispatch interface and
// events of the real control's published ids, a timeline over the movie's frames (see
// standin/core/movie_player.h), painting of the background colour and a log of every event.
// A development and test component: it plays no movie content.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/core/movie_player.h"
#include "standin/ocx/control_window.h"
#include "standin/ocx/dispatch_value.h"
#include "standin/ocx/event_source.h"
#include "standin/ocx/member_table.h"
#include "standin/ocx/movie_clock.h"

namespace lumox::standin {

class StandinControl final : public IDispatch,
                             public IOleObject,
                             public IOleInPlaceObject,
                             public IOleInPlaceActiveObject,
                             public IViewObject2,
                             public IOleControl,
                             public IProvideClassInfo2,
                             public IPersistStreamInit,
                             public IPersistPropertyBag,
                             public IConnectionPointContainer,
                             private MovieEvents,
                             private WindowOwner {
public:
    StandinControl();
    ~StandinControl();
    // Copying is ruled out because members hold this object's own address and the raw interface
    // pointers each stand for one counted reference.
    StandinControl(const StandinControl&) = delete;
    StandinControl& operator=(const StandinControl&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch (control_dispatch.cpp)
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    // IOleObject (control_ole.cpp)
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR application, LPCOLESTR document) override;
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                        LPCRECT position) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP Unadvise(DWORD connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override;
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;

    // IViewObject2 (control_view.cpp)
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                      HDC draw, LPCRECTL bounds, LPCRECTL metafileBounds, BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR),
                      ULONG_PTR continueArgument) override;
    STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetInfo,
                             LOGPALETTE** colours) override;
    STDMETHODIMP Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    STDMETHODIMP Unfreeze(DWORD freeze) override;
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    // An overload of IOleObject's GetExtent, told apart only by its parameters, so a change to
    // either signature must keep both overriding their own base.
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG* message) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPSTREAM stream) override;
    STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;  // IPersistPropertyBag's too

    // IPersistPropertyBag: reads "Movie", "Src" and "FlashVars" (a Bag line each) and loads the movie
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

private:
    // MovieEvents
    void fsCommand(const std::string& command, const std::string& argument) override;
    std::string flashCall(const std::string& request) override;
    TimedCalls flashCalls(const std::string& request, std::uint32_t count) override;
    // Fires FlashCall and returns what SetReturnValue gave meanwhile ("" when nothing).
    std::string fireFlashCall(const std::string& request);
    void log(const std::vector<std::string>& fields) override;
    void frameEntered() override;
    void print() override; // control_print.cpp
    void modal(const std::string& text) override;
    void snap(const std::string& name, std::uint32_t milliseconds) override; // control_shapes.cpp
    // The scenario's shapes over the background, mapped by the scale mode (control_shapes.cpp).
    void paintShapes(HDC dc, const RECT& rect) const;
    // A movie of more than one frame: a bar along the bottom of `rect`, kFrameMarkHeight high and
    // kFrameMarkStep wide for each frame up to the current one (1-based), in the background's
    // complement; so that pictures of two frames differ. A one-frame movie paints none.
    static constexpr int kFrameMarkHeight = 4;
    static constexpr int kFrameMarkStep = 8;
    void paintFrameMark(HDC dc, const RECT& rect) const;

    // WindowOwner: the in-place child window
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Logs input, paints and menu messages (control_input.cpp); true when the message is
    // handled there and goes no further.
    bool logWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Also the mark of a filled menu: logWindowMessage looks for this id and adds both items only
    // when it is absent, so the two have to be added together.
    static constexpr UINT kRewindCommand = 20025;
    static constexpr UINT kAboutCommand = 20046;
    void onCommand(UINT id);

    // Members (control_dispatch.cpp)
    HRESULT getProperty(const Member& member, DispatchValue& value);
    // Expects a value that Invoke has already converted to the member's type, and a member of kind
    // Property.
    HRESULT putProperty(const Member& member, const DispatchValue& value);
    // Indexes the arguments without checking, so they must come in declared order with the count
    // and types of the member's table entry. Invoke ensures this and also sets the type of result
    // beforehand.
    HRESULT callMethod(const Member& member, const std::vector<DispatchValue>& arguments, DispatchValue& result);
    // Answers in text whatever the property's kind. A property that was never set gives an empty
    // string, not an error.
    std::string targetProperty(const std::string& target, long index) const;

    // Needs a site only while there is no window. With a window present it just shows it again or
    // adds UI activation, and ignores parent and position.
    HRESULT activate(IOleClientSite* site, HWND parent, LPCRECT position, bool uiActivate);
    void logAmbientProperties();
    void loadMovie(const std::string& path);
    void tick(std::uint64_t now);
    // Returns a COLORREF, which has red in the low byte, whereas the property with id 123 has red
    // in the high one. getProperty converts between them.
    COLORREF backgroundColour() const;
    void paint(HDC dc, const RECT& rect) const;

    // Starts at one, so the creator owns a reference without calling AddRef and has to release it.
    LONG references_ = 1;
    // Part of the control and not a separate allocation, so a connection point pointer handed out
    // by FindConnectionPoint is usable only while the control exists.
    EventSource events_{this};
    // Members are built in this order and destroyed in reverse, so the clock goes before the
    // player it drives, and the player before the event source.
    MoviePlayer player_{*this};
    MovieClock clock_{[this](std::uint64_t now) { tick(now); }};
    // Holds the properties that have no live source, by dispatch id. An id with neither an entry
    // here nor its own case in getProperty reads as E_UNEXPECTED.
    std::map<DISPID, DispatchValue> stored_;
    // Keyed by target and property index. Text and number setters share it, with numbers kept as
    // text, so either getter can read what either setter wrote.
    std::map<std::pair<std::string, long>, std::string> targetProperties_;
    // Empty until the container writes the property with id 123, which tells a written black from
    // no colour written. Holds 0xRRGGBB.
    std::optional<long> writtenBackground_;
    // Used as a stack: SetReturnValue fills the last entry, so a call nested in another one's
    // handler gets its own answer and leaves the outer one alone.
    std::vector<std::optional<std::string>> returnValues_; // one per FlashCall in progress
    bool unloggedCalls_ = false; // a "calls" step is firing its FlashCalls

    // Like the interface pointers below, this owns one reference when it is not null.
    IOleClientSite* clientSite_ = nullptr;
    // Set only once the window exists. Its presence also tells InPlaceDeactivate that the site is
    // still owed a notification.
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    // May stay null on an active control, as may uiWindow_, when the site gives no window context,
    // so each use tests it first.
    IOleInPlaceFrame* frame_ = nullptr;
    IOleInPlaceUIWindow* uiWindow_ = nullptr;
    // Created by the first Advise; until then no connection can exist.
    IOleAdviseHolder* adviseHolder_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    DWORD viewAspects_ = 0, viewAdviseFlags_ = 0;
    // Null whenever the control is not active in place, and cleared before the window is
    // destroyed.
    HWND window_ = nullptr;
    // Keeps OnUIActivate and OnUIDeactivate paired: each is sent only when this flag changes.
    bool uiActive_ = false;
    bool ticking_ = false;
    // 550 * 2540 / 96 is 14552.08 and 400 * 2540 / 96 is 10583.33, both cut to whole units.
    SIZEL extent_ = {14552, 10583}; // 550 x 400 pixels at 96 dpi, in 0.01 mm
};

} // namespace lumox::standin
