// The Flash Player control (or a control with the same published interface), hosted as a child
// window. Every member goes through IDispatch::Invoke by the interface's published dispatch ids,
// so no vtable layout is assumed; each gives its value together with the HRESULT, so that a
// caller can tell a failed call from a value.
#pragma once

#include "framework/activex/activex_control.h"
#include "framework/com/dispatch_call.h"

#include <functional>
#include <string>
#include <string_view>

namespace lumox::framework {

class CShockwaveFlash : public ActiveXControl {
public:
    static const CLSID kClassId;     // D27CDB6E-AE6D-11CF-96B8-444553540000
    static const IID kInterfaceId;   // IShockwaveFlash, D27CDB6C-...
    static const IID kEventsId;      // its events, D27CDB6D-...
    static constexpr UINT kControlId = 0x459;

    // Dispatch ids of IShockwaveFlash and its events.
    enum Id : DISPID {
        kMovie = 102, kQuality = 105, kLoop = 106, kFrameNum = 107, kSetZoomRect = 109,
        kPlay = 112, kStop = 113, kBack = 114, kForward = 115, kRewind = 116,
        kZoom = 118, kPan = 119, kScaleMode = 120, kAlignMode = 121,
        kBackgroundColor = 123, kTotalFrames = 124, kPlaying = 125, kStopPlay = 126, kGotoFrame = 127,
        kCurrentFrame = 128, kIsPlaying = 129, kPercentLoaded = 130, kFrameLoaded = 131, kFlashVersion = 132,
        kWMode = 133, kSAlign = 134, kMenu = 135, kBase = 136, kScale = 137, kDeviceFont = 138,
        kEmbedMovie = 139, kBGColor = 140, kQuality2 = 141, kLoadMovie = 142, kTGotoFrame = 143,
        kTGotoLabel = 144, kTCurrentFrame = 145, kTCurrentLabel = 146, kTPlay = 147, kTStopPlay = 148,
        kFSCommand = 150, // event
        kSetVariable = 151, kGetVariable = 152, kTSetProperty = 153, kTGetProperty = 154,
        kTCallFrame = 155, kTCallLabel = 156, kTSetPropertyNum = 157, kTGetPropertyNum = 158,
        kSWRemote = 159, kFlashVars = 170,
        kFlashCall = 197, // event
        kCallFunction = 198, kSetReturnValue = 199,
    };

    using Text = DispResult<std::wstring>;
    using Long = DispResult<long>;
    using Bool = DispResult<bool>;
    using Double = DispResult<double>;

    // A visible child with id 0x459: from `controlFile` when one is given, else by class id.
    HRESULT create(HWND parent, const RECT& rect, const std::wstring& controlFile = {}, UINT id = kControlId);

    // Event handlers; the FlashCall handler may call SetReturnValue before it returns.
    std::function<void(const std::wstring& command, const std::wstring& argument)> onFSCommand;
    std::function<void(const std::wstring& request)> onFlashCall;

    // Methods
    Long FlashVersion();
    HRESULT LoadMovie(int layer, std::wstring_view url);
    HRESULT SetVariable(std::wstring_view name, std::wstring_view value);
    Text GetVariable(std::wstring_view name);
    Text CallFunction(std::wstring_view request);
    HRESULT SetReturnValue(std::wstring_view xml);
    HRESULT Play();
    HRESULT Stop();
    HRESULT Back();
    HRESULT Forward();
    HRESULT Rewind();
    HRESULT StopPlay();
    HRESULT GotoFrame(long frame);
    Long CurrentFrame();
    Bool IsPlaying();
    Long PercentLoaded();
    Bool FrameLoaded(long frame);
    HRESULT Zoom(int factor);
    HRESULT Pan(long x, long y, int mode);
    HRESULT SetZoomRect(long left, long top, long right, long bottom);
    HRESULT TGotoFrame(std::wstring_view target, long frame);
    HRESULT TGotoLabel(std::wstring_view target, std::wstring_view label);
    Long TCurrentFrame(std::wstring_view target);
    Text TCurrentLabel(std::wstring_view target);
    HRESULT TPlay(std::wstring_view target);
    HRESULT TStopPlay(std::wstring_view target);
    HRESULT TSetProperty(std::wstring_view target, int property, std::wstring_view value);
    Text TGetProperty(std::wstring_view target, int property);
    HRESULT TCallFrame(std::wstring_view target, int frame);
    HRESULT TCallLabel(std::wstring_view target, std::wstring_view label);
    HRESULT TSetPropertyNum(std::wstring_view target, int property, double value);
    Double TGetPropertyNum(std::wstring_view target, int property);

    // Properties
    Text get_Movie();
    HRESULT put_Movie(std::wstring_view path);
    Long get_ScaleMode();
    HRESULT put_ScaleMode(long mode);
    Long get_BackgroundColor(); // 0x00RRGGBB
    HRESULT put_BackgroundColor(long rgb);
    Bool get_Playing();
    HRESULT put_Playing(bool playing);
    Bool get_Loop();
    HRESULT put_Loop(bool loop);
    Long get_Quality();
    HRESULT put_Quality(long quality);
    Text get_Quality2();
    HRESULT put_Quality2(std::wstring_view quality);
    Long get_AlignMode();
    HRESULT put_AlignMode(long mode);
    Text get_SAlign();
    HRESULT put_SAlign(std::wstring_view align);
    Text get_WMode();
    HRESULT put_WMode(std::wstring_view mode);
    Bool get_Menu();
    HRESULT put_Menu(bool menu);
    Text get_Base();
    HRESULT put_Base(std::wstring_view base);
    Text get_Scale();
    HRESULT put_Scale(std::wstring_view scale);
    Bool get_DeviceFont();
    HRESULT put_DeviceFont(bool deviceFont);
    Bool get_EmbedMovie();
    HRESULT put_EmbedMovie(bool embed);
    Text get_BGColor();
    HRESULT put_BGColor(std::wstring_view colour);
    Text get_SWRemote();
    HRESULT put_SWRemote(std::wstring_view remote);
    Text get_FlashVars();
    HRESULT put_FlashVars(std::wstring_view vars);
    Long get_FrameNum();
    HRESULT put_FrameNum(long frame);
    Long get_TotalFrames();

    // The control's own menu command (WM_COMMAND with the player's command id).
    void sendCommand(UINT commandId);

    // Generic access by dispatch id, for members without a typed wrapper.
    HRESULT call(DISPID id, std::initializer_list<Variant> arguments, Variant* result = nullptr);
    HRESULT get(DISPID id, Variant& value);
    HRESULT put(DISPID id, const Variant& value);

protected:
    HRESULT onEvent(DISPID id, std::vector<Variant>& arguments, VARIANT* result) override;

private:
    Text getText(DISPID id);
    Long getLong(DISPID id);
    Bool getBool(DISPID id);
    Text callText(DISPID id, std::initializer_list<Variant> arguments);
    Long callLong(DISPID id, std::initializer_list<Variant> arguments);
    Bool callBool(DISPID id, std::initializer_list<Variant> arguments);
    Double callDouble(DISPID id, std::initializer_list<Variant> arguments);
};

} // namespace lumox::framework
