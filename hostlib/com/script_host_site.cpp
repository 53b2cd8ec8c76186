#include "hostlib/com/script_host_site.h"

#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/platform/code_page.h"
#include "framework/core/guard.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/script_object.h"
#include "hostlib/com/scripter_item.h"

#include <cstdio>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

constexpr DWORD kVisibleSource = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE;

std::wstring Held(BSTR text) { return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// "description\nSrc: source\nLine:n Error:code Scode:status"; missing texts are empty.
std::wstring ScriptErrorText(IActiveScriptError* error) {
    EXCEPINFO exception{};
    if (FAILED(error->GetExceptionInfo(&exception))) exception = EXCEPINFO{};
    if (exception.pfnDeferredFillIn != nullptr) exception.pfnDeferredFillIn(&exception);
    DWORD context = 0;
    ULONG line = 0;
    LONG column = 0;
    // Engines count lines from 0; the text counts them as an editor does, 0 meaning unknown.
    line = SUCCEEDED(error->GetSourcePosition(&context, &line, &column)) ? line + 1 : 0;
    const std::wstring description = Held(exception.bstrDescription);
    const std::wstring source = Held(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    wchar_t numbers[96];
    std::swprintf(numbers, sizeof numbers / sizeof numbers[0], L"\nLine:%lu Error:%u Scode:%lx", line,
                  static_cast<unsigned>(exception.wCode), static_cast<unsigned long>(exception.scode));
    return description + L"\nSrc: " + source + numbers;
}

} // namespace

ComPtr<ScriptHostSite> ScriptHostSite::create(Engine& engine) {
    return ComPtr<ScriptHostSite>::attach(new ScriptHostSite(engine));
}

bool ScriptHostSite::open(const std::wstring& language, std::wstring& failure) {
    close();
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(language.c_str(), &clsid);
    if (SUCCEEDED(hr)) hr = start(clsid);
    if (FAILED(hr)) failure = L"No script engine \"" + language + L"\": " + HresultText(hr);
    return SUCCEEDED(hr);
}

HRESULT ScriptHostSite::start(const CLSID& language) {
    if (engine_ == nullptr) return E_UNEXPECTED;
    ComPtr<IActiveScript> script;
    HRESULT hr = CoCreateInstance(language, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, script.putVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IActiveScriptParse> parse = script.as<IActiveScriptParse>(__uuidof(IActiveScriptParse));  // the library lacks its IID
    if (!parse) return E_NOINTERFACE;
    if (items_.empty()) items_.emplace_back(L"Scripter", ComPtr<IUnknown>(ScripterItem::create().get()));
    // From here the engine may call the site, which answers while script_ is set.
    ++openings_;
    script_ = script;
    parse_ = parse;
    hr = script->SetScriptSite(this);
    if (SUCCEEDED(hr)) hr = parse->InitNew();
    for (std::size_t i = 0; SUCCEEDED(hr) && i < items_.size(); ++i) {
        hr = script->AddNamedItem(items_[i].first.c_str(), kVisibleSource);
    }
    if (SUCCEEDED(hr)) hr = script->SetScriptState(SCRIPTSTATE_STARTED);
    if (FAILED(hr)) close();  // nothing half made stays
    return hr;
}

bool ScriptHostSite::close() {
    if (!script_) return true;
    // Close releases the engine's reference to this site; the engine may still call back
    // (OnStateChange) until it returns.
    const ComPtr<IActiveScript> script = std::move(script_);
    parse_.reset();
    return SUCCEEDED(script->Close());
}

HRESULT ScriptHostSite::run(const std::wstring& code, std::wstring& failure) {
    if (!live()) {
        failure = L"No script engine is open";
        return E_UNEXPECTED;
    }
    const ComPtr<IActiveScriptParse> parse = parse_;  // the script may close its host
    AutomationException exception;
    const HRESULT hr = parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE,
                                              nullptr, exception.get());
    if (FAILED(hr) && hr != kScriptErrorReported) {
        failure = hr == DISP_E_EXCEPTION ? exception.text() : HresultText(hr);
    }
    return hr;
}

HRESULT ScriptHostSite::scriptDispatch(const wchar_t* item, ComPtr<IDispatch>& out) {
    out.reset();
    if (!live()) return E_UNEXPECTED;
    ComPtr<IDispatch> target;
    const HRESULT hr = script_->GetScriptDispatch(item, target.put());
    if (FAILED(hr)) return hr;
    if (!target) return E_NOINTERFACE;
    out = ScriptObject::create(std::move(target), ComPtr<ScriptHostSite>(this));
    return S_OK;
}

void ScriptHostSite::detach() {
    close();
    items_.clear();
    engine_ = nullptr;
}

STDMETHODIMP ScriptHostSite::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IActiveScriptSite) {
        *object = static_cast<IActiveScriptSite*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ScriptHostSite::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) ScriptHostSite::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP ScriptHostSite::GetLCID(LCID* locale) {
    if (locale != nullptr) *locale = 0;
    return live() ? E_NOTIMPL : E_UNEXPECTED;  // the engine then uses the system's
}

STDMETHODIMP ScriptHostSite::GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) {
    return framework::guarded("ScriptHost site GetItemInfo", E_UNEXPECTED, [&]() -> HRESULT {
        if (item != nullptr) *item = nullptr;
        if (info != nullptr) *info = nullptr;
        if (!live()) return E_UNEXPECTED;
        if (name == nullptr) return E_INVALIDARG;
        if ((mask & SCRIPTINFO_IUNKNOWN) != 0 && item == nullptr) return E_POINTER;
        if ((mask & SCRIPTINFO_ITYPEINFO) != 0 && info == nullptr) return E_POINTER;
        for (const auto& [itemName, object] : items_) {
            if (_wcsicmp(itemName.c_str(), name) != 0) continue;
            // The items describe themselves through IDispatch only: no type information.
            if ((mask & SCRIPTINFO_IUNKNOWN) == 0) return TYPE_E_ELEMENTNOTFOUND;
            *item = object.get();
            (*item)->AddRef();
            return S_OK;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    });
}

STDMETHODIMP ScriptHostSite::GetDocVersionString(BSTR* version) {
    if (version != nullptr) *version = nullptr;
    return live() ? E_NOTIMPL : E_UNEXPECTED;
}

STDMETHODIMP ScriptHostSite::OnScriptTerminate(const VARIANT*, const EXCEPINFO*) {
    return live() ? S_OK : E_UNEXPECTED;
}
STDMETHODIMP ScriptHostSite::OnStateChange(SCRIPTSTATE) { return live() ? S_OK : E_UNEXPECTED; }
STDMETHODIMP ScriptHostSite::OnEnterScript() { return live() ? S_OK : E_UNEXPECTED; }
STDMETHODIMP ScriptHostSite::OnLeaveScript() { return live() ? S_OK : E_UNEXPECTED; }

STDMETHODIMP ScriptHostSite::OnScriptError(IActiveScriptError* error) {
    return framework::guarded("ScriptHost site OnScriptError", E_UNEXPECTED, [&]() -> HRESULT {
        if (!live()) return E_UNEXPECTED;
        if (error == nullptr) return E_POINTER;
        const std::wstring text = ScriptErrorText(error);
        const std::string ansi = WideToAnsi(std::u16string(text.begin(), text.end()));
        Warn(*engine_, ansi);
        SetErrorText(*engine_, ansi);
        return S_OK;
    });
}

} // namespace lumox
