/*
 * Wraps the Flash player control in typed C++ calls, reaching its methods and properties through
 * IDispatch. create has to succeed first: the wrappers ask for dispatch() at every call and return
 * E_POINTER when it is null. Arguments travel as temporary Variants through call, get and put into
 * invokeDispatch, and convertResult turns an answer into a value paired with its HRESULT. In the
 * other direction, onEvent converts the arguments of the control's events to texts and hands them
 * to the onFSCommand and onFlashCall callbacks.
 */
#include "framework/flash/shockwave_flash.h"

namespace lumox::framework {

// The three ids differ only in the last digit of their first field: E for the class, C for the
// interface, D for the events. CLSID and IID are the same C++ type, so the compiler does not
// notice a mix-up.
const CLSID CShockwaveFlash::kClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID CShockwaveFlash::kInterfaceId = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID CShockwaveFlash::kEventsId = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {

// Joins the outcome of a call with the conversion of its answer. The value is meaningful only when
// the HRESULT is a success, because both failure paths return a default T, such as 0 or an empty
// text.
template <class T, class Convert>
DispResult<T> convertResult(HRESULT hr, const Variant& value, Convert convert) {
    if (FAILED(hr)) return {hr, T{}};
    auto converted = convert(value);
    // The call itself worked, but its answer has no form as T, for example an array where a text
    // was expected.
    if (!converted) return {DISP_E_TYPEMISMATCH, T{}};
    // Passing hr on keeps success codes other than S_OK. The cast from int32_t to long loses
    // nothing, as long has 32 bits on Windows.
    return {hr, static_cast<T>(*converted)};
}

// These accept more than the exact type: asLong reads the text 12 as the number 12. An empty
// optional means the conversion was refused or failed.
auto asText = [](const Variant& v) { return v.toText(); };
auto asLong = [](const Variant& v) { return v.toInt32(); };
auto asBool = [](const Variant& v) { return v.toBool(); };
auto asDouble = [](const Variant& v) { return v.toDouble(); };

} // namespace

HRESULT CShockwaveFlash::create(HWND parent, const RECT& rect, const std::wstring& controlFile, UINT id) {
    Spec spec;
    spec.classId = kClassId;
    spec.controlFile = controlFile;
    spec.parent = parent;
    spec.rect = rect;
    spec.id = id;
    // The spec holds a pointer, which stays valid because kEventsId is a static member.
    spec.events = &kEventsId;
    HRESULT hr = createControl(spec);
    // A control without IDispatch could not serve any of the wrappers, so it is destroyed again
    // and the caller sees a plain failure rather than a half-usable object.
    if (SUCCEEDED(hr) && !dispatch()) {
        destroyControl();
        hr = E_NOINTERFACE;
    }
    return hr;
}

HRESULT CShockwaveFlash::onEvent(DISPID id, std::vector<Variant>& arguments, VARIANT*) {
    // Arguments of another type are converted to texts; objects and arrays are refused.
    if (id == kFSCommand) {
        // The count is checked before indexing. An event that came without DISPPARAMS arrives as
        // an empty vector and ends here too.
        if (arguments.size() != 2) return DISP_E_BADPARAMCOUNT;
        auto command = arguments[0].toText();
        auto argument = arguments[1].toText();
        // Both texts must be there before the callback runs, so it never sees half an event. A
        // VT_NULL argument is refused here.
        if (!command || !argument) return DISP_E_TYPEMISMATCH;
        // An event without a callback still counts as handled and answers S_OK.
        if (onFSCommand) onFSCommand(*command, *argument);
        return S_OK;
    }
    if (id == kFlashCall) {
        if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
        auto request = arguments[0].toText();
        if (!request) return DISP_E_TYPEMISMATCH;
        if (onFlashCall) onFlashCall(*request);
        return S_OK;
    }
    // Other events of the control end here; the code goes back to the control as the result of its
    // Invoke.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CShockwaveFlash::call(DISPID id, std::initializer_list<Variant> arguments, Variant* result) {
    // The Variants in the list belong to the caller's expression and outlive the call, which
    // matters because invokeDispatch lends them to the control without copying.
    return callMethod(dispatch(), id, arguments, result);
}
HRESULT CShockwaveFlash::get(DISPID id, Variant& value) { return getProperty(dispatch(), id, value); }
// The value goes out as the single argument, under the DISPID_PROPERTYPUT name that invokeDispatch
// adds.
HRESULT CShockwaveFlash::put(DISPID id, const Variant& value) { return putProperty(dispatch(), id, value); }

// The typed readers and callers below share this pattern: the answer lands in a local Variant,
// which stays empty if the call fails, and convertResult checks hr before looking at it.
CShockwaveFlash::Text CShockwaveFlash::getText(DISPID id) {
    Variant v;
    HRESULT hr = get(id, v);
    return convertResult<std::wstring>(hr, v, asText);
}
CShockwaveFlash::Long CShockwaveFlash::getLong(DISPID id) {
    Variant v;
    HRESULT hr = get(id, v);
    return convertResult<long>(hr, v, asLong);
}
// Numbers convert as well, with zero as false and other values as true.
CShockwaveFlash::Bool CShockwaveFlash::getBool(DISPID id) {
    Variant v;
    HRESULT hr = get(id, v);
    return convertResult<bool>(hr, v, asBool);
}
CShockwaveFlash::Text CShockwaveFlash::callText(DISPID id, std::initializer_list<Variant> arguments) {
    Variant v;
    HRESULT hr = call(id, arguments, &v);
    return convertResult<std::wstring>(hr, v, asText);
}
CShockwaveFlash::Long CShockwaveFlash::callLong(DISPID id, std::initializer_list<Variant> arguments) {
    Variant v;
    HRESULT hr = call(id, arguments, &v);
    return convertResult<long>(hr, v, asLong);
}
CShockwaveFlash::Bool CShockwaveFlash::callBool(DISPID id, std::initializer_list<Variant> arguments) {
    Variant v;
    HRESULT hr = call(id, arguments, &v);
    return convertResult<bool>(hr, v, asBool);
}
// A numeric text is read with the invariant locale, so 1.5 needs a point whatever the user's
// regional settings are.
CShockwaveFlash::Double CShockwaveFlash::callDouble(DISPID id, std::initializer_list<Variant> arguments) {
    Variant v;
    HRESULT hr = call(id, arguments, &v);
    return convertResult<double>(hr, v, asDouble);
}

// Methods
CShockwaveFlash::Long CShockwaveFlash::FlashVersion() { return callLong(kFlashVersion, {}); }
// The braces build a VT_I4 and a VT_BSTR. Their order must match the control's declared
// parameters, as nothing here checks it.
HRESULT CShockwaveFlash::LoadMovie(int layer, std::wstring_view url) { return call(kLoadMovie, {layer, url}); }
// The views need no terminating NUL, since Variant copies them by length.
HRESULT CShockwaveFlash::SetVariable(std::wstring_view name, std::wstring_view value) {
    return call(kSetVariable, {name, value});
}
CShockwaveFlash::Text CShockwaveFlash::GetVariable(std::wstring_view name) { return callText(kGetVariable, {name}); }
// Request and answer are XML texts in the player's external interface format; they pass through
// unparsed.
CShockwaveFlash::Text CShockwaveFlash::CallFunction(std::wstring_view request) {
    return callText(kCallFunction, {request});
}
// Supplies the answer to a FlashCall event, so it belongs inside the onFlashCall callback, while
// the player is still waiting for it.
HRESULT CShockwaveFlash::SetReturnValue(std::wstring_view xml) { return call(kSetReturnValue, {xml}); }
// The empty list becomes cArgs 0 with a null rgvarg.
HRESULT CShockwaveFlash::Play() { return call(kPlay, {}); }
HRESULT CShockwaveFlash::Stop() { return call(kStop, {}); }
HRESULT CShockwaveFlash::Back() { return call(kBack, {}); }
HRESULT CShockwaveFlash::Forward() { return call(kForward, {}); }
HRESULT CShockwaveFlash::Rewind() { return call(kRewind, {}); }
HRESULT CShockwaveFlash::StopPlay() { return call(kStopPlay, {}); }
// A long is sent as VT_I4, the same as an int.
HRESULT CShockwaveFlash::GotoFrame(long frame) { return call(kGotoFrame, {frame}); }
CShockwaveFlash::Long CShockwaveFlash::CurrentFrame() { return callLong(kCurrentFrame, {}); }
CShockwaveFlash::Bool CShockwaveFlash::IsPlaying() { return callBool(kIsPlaying, {}); }
CShockwaveFlash::Long CShockwaveFlash::PercentLoaded() { return callLong(kPercentLoaded, {}); }
CShockwaveFlash::Bool CShockwaveFlash::FrameLoaded(long frame) { return callBool(kFrameLoaded, {frame}); }
HRESULT CShockwaveFlash::Zoom(int factor) { return call(kZoom, {factor}); }
// Written in declaration order; Pan(10, 20, 1) reaches the control as rgvarg 1, 20, 10.
HRESULT CShockwaveFlash::Pan(long x, long y, int mode) { return call(kPan, {x, y, mode}); }
HRESULT CShockwaveFlash::SetZoomRect(long left, long top, long right, long bottom) {
    return call(kSetZoomRect, {left, top, right, bottom});
}
HRESULT CShockwaveFlash::TGotoFrame(std::wstring_view target, long frame) { return call(kTGotoFrame, {target, frame}); }
HRESULT CShockwaveFlash::TGotoLabel(std::wstring_view target, std::wstring_view label) {
    return call(kTGotoLabel, {target, label});
}
CShockwaveFlash::Long CShockwaveFlash::TCurrentFrame(std::wstring_view target) {
    return callLong(kTCurrentFrame, {target});
}
CShockwaveFlash::Text CShockwaveFlash::TCurrentLabel(std::wstring_view target) {
    return callText(kTCurrentLabel, {target});
}
HRESULT CShockwaveFlash::TPlay(std::wstring_view target) { return call(kTPlay, {target}); }
HRESULT CShockwaveFlash::TStopPlay(std::wstring_view target) { return call(kTStopPlay, {target}); }
// The value is sent as a text even when the property is numeric; TSetPropertyNum sends a VT_R8
// instead.
HRESULT CShockwaveFlash::TSetProperty(std::wstring_view target, int property, std::wstring_view value) {
    return call(kTSetProperty, {target, property, value});
}
// A number in the answer is turned into text with the invariant locale, so a decimal point stays a
// point.
CShockwaveFlash::Text CShockwaveFlash::TGetProperty(std::wstring_view target, int property) {
    return callText(kTGetProperty, {target, property});
}
HRESULT CShockwaveFlash::TCallFrame(std::wstring_view target, int frame) { return call(kTCallFrame, {target, frame}); }
HRESULT CShockwaveFlash::TCallLabel(std::wstring_view target, std::wstring_view label) {
    return call(kTCallLabel, {target, label});
}
HRESULT CShockwaveFlash::TSetPropertyNum(std::wstring_view target, int property, double value) {
    return call(kTSetPropertyNum, {target, property, value});
}
CShockwaveFlash::Double CShockwaveFlash::TGetPropertyNum(std::wstring_view target, int property) {
    return callDouble(kTGetPropertyNum, {target, property});
}

// Properties
CShockwaveFlash::Text CShockwaveFlash::get_Movie() { return getText(kMovie); }
// The view becomes a temporary Variant with its own copy of the path, which lasts until put
// returns.
HRESULT CShockwaveFlash::put_Movie(std::wstring_view path) { return put(kMovie, path); }
CShockwaveFlash::Long CShockwaveFlash::get_ScaleMode() { return getLong(kScaleMode); }
HRESULT CShockwaveFlash::put_ScaleMode(long mode) { return put(kScaleMode, mode); }
CShockwaveFlash::Long CShockwaveFlash::get_BackgroundColor() { return getLong(kBackgroundColor); }
// Sends the colour as a number, whereas put_BGColor sends a text under another dispatch id.
HRESULT CShockwaveFlash::put_BackgroundColor(long rgb) { return put(kBackgroundColor, rgb); }
CShockwaveFlash::Bool CShockwaveFlash::get_Playing() { return getBool(kPlaying); }
// The bool overload of Variant makes this a VT_BOOL, so true travels as -1 and not as the number
// 1.
HRESULT CShockwaveFlash::put_Playing(bool playing) { return put(kPlaying, playing); }
CShockwaveFlash::Bool CShockwaveFlash::get_Loop() { return getBool(kLoop); }
HRESULT CShockwaveFlash::put_Loop(bool loop) { return put(kLoop, loop); }
CShockwaveFlash::Long CShockwaveFlash::get_Quality() { return getLong(kQuality); }
HRESULT CShockwaveFlash::put_Quality(long quality) { return put(kQuality, quality); }
CShockwaveFlash::Text CShockwaveFlash::get_Quality2() { return getText(kQuality2); }
// The text counterpart of put_Quality, with a dispatch id of its own.
HRESULT CShockwaveFlash::put_Quality2(std::wstring_view quality) { return put(kQuality2, quality); }
CShockwaveFlash::Long CShockwaveFlash::get_AlignMode() { return getLong(kAlignMode); }
HRESULT CShockwaveFlash::put_AlignMode(long mode) { return put(kAlignMode, mode); }
CShockwaveFlash::Text CShockwaveFlash::get_SAlign() { return getText(kSAlign); }
HRESULT CShockwaveFlash::put_SAlign(std::wstring_view align) { return put(kSAlign, align); }
CShockwaveFlash::Text CShockwaveFlash::get_WMode() { return getText(kWMode); }
HRESULT CShockwaveFlash::put_WMode(std::wstring_view mode) { return put(kWMode, mode); }
CShockwaveFlash::Bool CShockwaveFlash::get_Menu() { return getBool(kMenu); }
HRESULT CShockwaveFlash::put_Menu(bool menu) { return put(kMenu, menu); }
CShockwaveFlash::Text CShockwaveFlash::get_Base() { return getText(kBase); }
HRESULT CShockwaveFlash::put_Base(std::wstring_view base) { return put(kBase, base); }
CShockwaveFlash::Text CShockwaveFlash::get_Scale() { return getText(kScale); }
HRESULT CShockwaveFlash::put_Scale(std::wstring_view scale) { return put(kScale, scale); }
CShockwaveFlash::Bool CShockwaveFlash::get_DeviceFont() { return getBool(kDeviceFont); }
HRESULT CShockwaveFlash::put_DeviceFont(bool deviceFont) { return put(kDeviceFont, deviceFont); }
CShockwaveFlash::Bool CShockwaveFlash::get_EmbedMovie() { return getBool(kEmbedMovie); }
HRESULT CShockwaveFlash::put_EmbedMovie(bool embed) { return put(kEmbedMovie, embed); }
CShockwaveFlash::Text CShockwaveFlash::get_BGColor() { return getText(kBGColor); }
HRESULT CShockwaveFlash::put_BGColor(std::wstring_view colour) { return put(kBGColor, colour); }
CShockwaveFlash::Text CShockwaveFlash::get_SWRemote() { return getText(kSWRemote); }
HRESULT CShockwaveFlash::put_SWRemote(std::wstring_view remote) { return put(kSWRemote, remote); }
CShockwaveFlash::Text CShockwaveFlash::get_FlashVars() { return getText(kFlashVars); }
HRESULT CShockwaveFlash::put_FlashVars(std::wstring_view vars) { return put(kFlashVars, vars); }
CShockwaveFlash::Long CShockwaveFlash::get_FrameNum() { return getLong(kFrameNum); }
HRESULT CShockwaveFlash::put_FrameNum(long frame) { return put(kFrameNum, frame); }
CShockwaveFlash::Long CShockwaveFlash::get_TotalFrames() { return getLong(kTotalFrames); }

// Sends the command as a menu would, with zero in the high word and in lParam, and waits until the
// window has handled it. The id must fit in 16 bits: MAKEWPARAM would cut 0x12345 to 0x2345.
// Without a window nothing is sent.
void CShockwaveFlash::sendCommand(UINT commandId) {
    if (handle()) SendMessageW(handle(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

} // namespace lumox::framework
