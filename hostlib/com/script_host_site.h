// The site of one ScriptHost: the IActiveScriptSite a script engine (an IActiveScript such as
// JScript or VBScript) calls back, and the owner of that engine while it is open. It gives the
// engine the named item "Scripter" and formats the errors the engine reports,
// "description\nSrc: source\nLine:n Error:code Scode:status" (lines counted from 1, missing texts
// empty), into the trace output and the engine's error buffer.
//
// The engine and the site hold each other; closing the engine breaks the cycle. Once its owner
// is gone (`detach`) or its engine closed, the site does nothing and answers E_UNEXPECTED.
#pragma once

#include "framework/com/com_ptr.h"

#include <activscp.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumox {

struct Engine;

// What ParseScriptText answers once the engine has reported its error to the site.
constexpr HRESULT kScriptErrorReported = static_cast<HRESULT>(SCRIPT_E_REPORTED);

class ScriptHostSite final : public IActiveScriptSite {
public:
    static framework::ComPtr<ScriptHostSite> create(Engine& engine);

    // Closes any open engine, then opens the one of `language` (a ProgID) in the started state.
    // On failure nothing stays open and `failure` holds the reason.
    bool open(const std::wstring& language, std::wstring& failure);
    // Closes the open engine and lets it go; true when none was open or it closed cleanly.
    bool close();
    bool isOpen() const { return static_cast<bool>(script_); }
    // Counts the engines opened: an object of an earlier one is no longer the open engine's.
    unsigned opening() const { return openings_; }
    // Runs `code` as immediate global script. S_OK; kScriptErrorReported when the error was reported
    // (its text is out); another failure code otherwise, with its text in `failure`.
    HRESULT run(const std::wstring& code, std::wstring& failure);
    // The object of a named item, or the engine's global object for a null name, answering
    // only while this engine stays open (a ScriptObject).
    HRESULT scriptDispatch(const wchar_t* item, framework::ComPtr<IDispatch>& out);
    // The owner is gone: closes the engine, forgets the items and the Lumox engine.
    void detach();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetLCID(LCID* locale) override;
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override;
    STDMETHODIMP GetDocVersionString(BSTR* version) override;
    STDMETHODIMP OnScriptTerminate(const VARIANT* result, const EXCEPINFO* exception) override;
    STDMETHODIMP OnStateChange(SCRIPTSTATE state) override;
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override;
    STDMETHODIMP OnEnterScript() override;
    STDMETHODIMP OnLeaveScript() override;

private:
    explicit ScriptHostSite(Engine& engine) : engine_(&engine) {}
    ~ScriptHostSite() = default;

    bool live() const { return engine_ != nullptr && script_; }
    HRESULT start(const CLSID& language);

    LONG references_ = 1;
    unsigned openings_ = 0;
    Engine* engine_;
    framework::ComPtr<IActiveScript> script_;
    framework::ComPtr<IActiveScriptParse> parse_;
    std::vector<std::pair<std::wstring, framework::ComPtr<IUnknown>>> items_;
};

} // namespace lumox
