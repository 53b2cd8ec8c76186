// IDispatch by the published dispatch ids: properties are stored and read back; methods act on
// the timeline and the variable table. Every write and call is logged.
#include "standin/ocx/control.h"

#include <cstdlib>

#include "standin/ocx/log_file.h"
#include "standin/ocx/module.h"
#include "standin/ocx/text.h"

namespace lumox::standin {

namespace {

// Movie clip properties of TGetProperty that the timeline answers itself.
constexpr long kPropertyCurrentFrame = 4, kPropertyTotalFrames = 5, kPropertyFramesLoaded = 12;

// The member table keeps wide names, while log lines are built from UTF-8 strings.
std::string Utf8Name(const Member& member) { return Utf8FromWide(member.name); }

} // namespace

// Zero tells callers that there is no type information, in agreement with GetTypeInfo, so they
// have to bind late through GetIDsOfNames and Invoke.
STDMETHODIMP StandinControl::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP StandinControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// Only the first name can be a member; later ones would name its parameters, which are not
// supported. For two names with the first known, ids becomes its id and DISPID_UNKNOWN, and the
// result is DISP_E_UNKNOWNNAME although the first id is usable.
STDMETHODIMP StandinControl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids)
        return E_POINTER;
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        const Member* member = i == 0 ? FindMember(names[i]) : nullptr; // no named arguments
        ids[i] = member ? member->id : DISPID_UNKNOWN;
        if (!member)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

STDMETHODIMP StandinControl::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO*, UINT* argumentError) {
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    try {
        const Member* member = FindMember(id);
        if (!member)
            return DISP_E_MEMBERNOTFOUND;
        if (player_.fails(Utf8Name(*member))) {
            WriteLog({"Error", Utf8Name(*member) + " fails (scenario)"});
            return E_FAIL;
        }
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        if (!params)
            params = &none;
        if (params->cArgs && !params->rgvarg)
            return E_INVALIDARG;
        if (result)
            VariantInit(result);
        AddRef(); // a call may fire events whose handlers release the control
        struct Releaser {
            StandinControl* self;
            ~Releaser() { self->Release(); }
        } releaser{this};

        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (put) {
            if (member->kind != Member::Property)
                return DISP_E_MEMBERNOTFOUND;
            if (params->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            if (params->cNamedArgs > 1 || (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
                return DISP_E_PARAMNOTFOUND;
            DispatchValue value;
            if (FAILED(ValueFromVariant(params->rgvarg[0], member->type, value))) {
                if (argumentError)
                    *argumentError = 0;
                return DISP_E_TYPEMISMATCH;
            }
            return putProperty(*member, value);
        }
        if (params->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (member->kind != Member::Method) {
            if (!(flags & DISPATCH_PROPERTYGET) && !(flags & DISPATCH_METHOD))
                return DISP_E_MEMBERNOTFOUND;
            if (params->cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            DispatchValue value;
            const HRESULT hr = getProperty(*member, value);
            return SUCCEEDED(hr) ? ValueToVariant(value, result) : hr;
        }
        if (!(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        const std::string types = member->arguments;
        if (params->cArgs != types.size())
            return DISP_E_BADPARAMCOUNT;
        std::vector<DispatchValue> arguments(types.size());
        for (std::size_t i = 0; i < types.size(); ++i) {
            const VARIANT& given = params->rgvarg[types.size() - 1 - i]; // the last argument comes first
            if (FAILED(ValueFromVariant(given, types[i], arguments[i]))) {
                if (argumentError)
                    *argumentError = static_cast<UINT>(types.size() - 1 - i);
                return DISP_E_TYPEMISMATCH;
            }
        }
        DispatchValue value;
        value.type = member->type;
        const HRESULT hr = callMethod(*member, arguments, value);
        if (FAILED(hr) || !member->type)
            return hr;
        return ValueToVariant(value, result);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Properties with live state are asked from the player or the background; the rest come from
// stored_.
HRESULT StandinControl::getProperty(const Member& member, DispatchValue& value) {
    switch (member.id) {
    // The standard DISPID_READYSTATE: 4 is READYSTATE_COMPLETE and 0 is READYSTATE_UNINITIALIZED.
    // No state in between is reported.
    case -525: value = DispatchValue::Number(player_.loaded() ? 4 : 0); return S_OK;
    case 106: value = DispatchValue::Flag(player_.loop()); return S_OK;
    case 107: value = DispatchValue::Number(player_.currentFrame()); return S_OK;
    case 123: {
        const COLORREF c = backgroundColour();
        // Reverses the byte order of a COLORREF: pure red is 0x0000FF there and becomes 0xFF0000
        // here.
        value = DispatchValue::Number(static_cast<long>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c));
        return S_OK;
    }
    case 124: value = DispatchValue::Number(player_.totalFrames()); return S_OK;
    case 125: value = DispatchValue::Flag(player_.playing()); return S_OK;
    }
    const auto found = stored_.find(member.id);
    if (found == stored_.end())
        return E_UNEXPECTED;
    value = found->second;
    return S_OK;
}

HRESULT StandinControl::putProperty(const Member& member, const DispatchValue& value) {
    // Written before the change is made, so log lines caused by the change come after it.
    WriteLog({"Put", Utf8Name(member), value.logText()});
    switch (member.id) {
    case 102:
        // Stored before loading, so a read made while the load runs already gives the new path.
        stored_[102] = value;
        loadMovie(value.text);
        return S_OK;
    case 106: player_.setLoop(value.flag()); return S_OK;
    case 107:
        if (!player_.gotoFrame(value.number)) {
            WriteLog({"Error", "FrameNum " + value.logText() + " is outside the movie"});
            return E_INVALIDARG;
        }
        return S_OK;
    case 123:
        // Keeps the low 24 bits: 0x12FF8000 becomes 0xFF8000, and -1 becomes white.
        writtenBackground_ = value.number & 0xFFFFFF;
        if (window_)
            InvalidateRect(window_, nullptr, FALSE);
        return S_OK;
    case 125: player_.setPlaying(value.flag()); return S_OK;
    }
    stored_[member.id] = value;
    return S_OK;
}

// The timeline answers three indexes for whatever target is named. The player counts frames from 0
// and the movie clip property from 1, so player frame 0 is returned as "1".
std::string StandinControl::targetProperty(const std::string& target, long index) const {
    switch (index) {
    case kPropertyCurrentFrame: return std::to_string(player_.currentFrame() + 1);
    case kPropertyTotalFrames:
    case kPropertyFramesLoaded: return std::to_string(player_.totalFrames());
    }
    const auto found = targetProperties_.find({target, index});
    return found == targetProperties_.end() ? std::string() : found->second;
}

// Chooses the action by dispatch id. A frame or label that the movie lacks is logged as an Error
// line and returned as E_INVALIDARG.
HRESULT StandinControl::callMethod(const Member& member, const std::vector<DispatchValue>& a, DispatchValue& result) {
    const std::string name = Utf8Name(member);
    // A "calls" step's answers are not logged one by one: they come in its Calls line.
    const bool unloggedAnswer = member.id == 199 && unloggedCalls_;
    // Ids 151 and 152 write lines of their own below, so a general Call line would log them twice.
    if (member.id != 151 && member.id != 152 && member.id != 198 && !unloggedAnswer) {
        std::vector<std::string> fields{"Call", name};
        for (const DispatchValue& argument : a)
            fields.push_back(argument.logText());
        WriteLog(fields);
    }
    auto outside = [&](long frame) {
        WriteLog({"Error", name + ": frame " + std::to_string(frame) + " is outside the movie"});
        return E_INVALIDARG;
    };
    // Turns a label into a frame number and hands that to the action. The action's own result is
    // dropped, since the frame was just found in the movie.
    auto labelled = [&](const std::string& label, auto action) {
        const auto frame = player_.frameOfLabel(label);
        if (!frame) {
            WriteLog({"Error", name + ": the movie has no label " + label});
            return E_INVALIDARG;
        }
        action(*frame);
        return S_OK;
    };
    switch (member.id) {
    case 109: case 118: case 119: return S_OK; // zoom and pan: nothing is scaled in a stand-in
    case 112: case 147: player_.setPlaying(true); return S_OK;
    case 113: case 126: case 148: player_.setPlaying(false); return S_OK;
    case 114: player_.back(); return S_OK;
    case 115: player_.forward(); return S_OK;
    case 116: player_.rewind(); return S_OK;
    case 127: return player_.gotoFrame(a[0].number) ? S_OK : outside(a[0].number);
    case 128: case 145: result.number = player_.currentFrame(); return S_OK;
    case 129: result.number = player_.playing(); return S_OK;
    case 130: result.number = player_.loaded() ? 100 : 0; return S_OK;
    // Frame numbers start at 0: in a movie of 10 frames, 9 gives 1, while 10 and -1 give 0.
    case 131: result.number = a[0].number >= 0 && a[0].number < player_.totalFrames(); return S_OK;
    // The major version goes in the high word: 9 would give 0x90000, or 589824.
    case 132: result.number = MajorVersion() << 16; return S_OK;
    case 142:
        // Level 0 is the movie itself, so this takes the same two steps as a write of property
        // 102.
        if (a[0].number == 0) {
            stored_[102] = a[1];
            loadMovie(a[1].text);
        }
        return S_OK; // other levels hold nothing in a stand-in
    // The target in a[0] is not used: the one timeline moves whatever clip is named.
    case 143: return player_.gotoFrame(a[1].number) ? S_OK : outside(a[1].number);
    case 144: return labelled(a[1].text, [&](int frame) { player_.gotoFrame(frame); });
    case 146: result.text = player_.currentLabel(); return S_OK;
    case 151:
        WriteLog({"SetVariable", a[0].text, a[1].text});
        player_.setVariable(a[0].text, a[1].text);
        return S_OK;
    case 152: {
        const auto value = player_.variable(a[0].text);
        if (!value) {
            WriteLog({"Error", "GetVariable: the movie has no variable " + a[0].text});
            return E_FAIL;
        }
        WriteLog({"GetVariable", a[0].text, *value});
        result.text = *value;
        return S_OK;
    }
    case 153: targetProperties_[{a[0].text, a[1].number}] = a[2].text; return S_OK;
    case 154: result.text = targetProperty(a[0].text, a[1].number); return S_OK;
    case 155: return player_.callFrame(a[1].number) ? S_OK : outside(a[1].number);
    case 156: return labelled(a[1].text, [&](int frame) { player_.callFrame(frame); });
    // Kept as text like case 153, so that both getters can read it.
    case 157: targetProperties_[{a[0].text, a[1].number}] = FormatReal(a[2].real); return S_OK;
    // strtod turns the empty string of an unset property into 0, so a missing value is not an
    // error here.
    case 158: result.real = std::strtod(targetProperty(a[0].text, a[1].number).c_str(), nullptr); return S_OK;
    case 198: {
        const auto reply = player_.callFunction(a[0].text);
        if (!reply)
            return E_FAIL;
        result.text = *reply;
        return S_OK;
    }
    case 199:
        if (returnValues_.empty()) {
            WriteLog({"Error", "SetReturnValue outside a FlashCall"});
            return E_UNEXPECTED;
        }
        // The last entry belongs to the innermost FlashCall in progress. A second SetReturnValue
        // in the same call replaces the first.
        returnValues_.back() = a[0].text;
        return S_OK;
    }
    // Reached when the member table lists a method that has no case above.
    return DISP_E_MEMBERNOTFOUND;
}

} // namespace lumox::standin
