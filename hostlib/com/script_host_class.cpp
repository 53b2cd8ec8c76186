#include "hostlib/com/script_host_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/platform/code_page.h"
#include "framework/com/com_ptr.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/com_error_text.h"
#include "hostlib/com/script_file_text.h"
#include "hostlib/com/script_host_site.h"

#include <objbase.h>

#include <array>
#include <new>
#include <optional>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

struct ScriptHostInstance {
    ComPtr<ScriptHostSite> site;
};

ScriptHostSite& Site(MethodCall& c) { return *c.self<ScriptHostInstance>().site.get(); }

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// A failure of the host itself (not of a script): the trace output and the error buffer.
void Report(Engine& engine, const std::wstring& text) {
    const std::string ansi = WideToAnsi(std::u16string(text.begin(), text.end()));
    Warn(engine, ansi);
    SetErrorText(engine, ansi);
}

// Out of memory inside the COM helpers is the engine's own error.
template <class Body>
void OutOfMemoryIsAScriptError(Engine& engine, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        RaiseError(engine, "Out of memory");
    }
}

void Open(MethodCall& c) {
    c.result = Value::Boolean(false);
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const auto language = c.wide(1);
        std::wstring failure = L"open needs the language's name";
        if (language && Site(c).open(Wide(*language), failure)) c.result = Value::Boolean(true);
        else Report(c.engine, failure);
    });
}

void Close(MethodCall& c) { c.result = Value::Boolean(Site(c).close()); }

// Runs the text; false once the engine has reported its error, or for a failure of the host.
bool Run(MethodCall& c, const std::wstring& code) {
    const ComPtr<ScriptHostSite> site = c.self<ScriptHostInstance>().site;
    std::wstring failure;
    const HRESULT hr = site->run(code, failure);
    if (FAILED(hr) && hr != kScriptErrorReported) Report(c.engine, failure);
    return SUCCEEDED(hr);
}

void RunScript(MethodCall& c) {
    c.result = Value::Boolean(false);
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const auto code = c.wide(1);
        if (!code) {
            Report(c.engine, L"runScript needs the script's text");
            return;
        }
        c.result = Value::Boolean(Run(c, Wide(*code)));
    });
}

void RunScriptFile(MethodCall& c) {
    c.result = Value::Boolean(false);
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const auto path = c.wide(1);
        std::wstring failure = L"runScriptFile needs the file's name";
        const std::optional<std::wstring> code = path ? ReadScriptFileText(Wide(*path), failure) : std::nullopt;
        if (!code) {
            Report(c.engine, failure);
            return;
        }
        c.result = Value::Boolean(Run(c, *code));
    });
}

// getScriptObject(): the engine's global object; getScriptObject(name): a named item's.
void GetScriptObject(MethodCall& c) {
    OutOfMemoryIsAScriptError(c.engine, [&] {
        const Value* argument = c.arg(1);
        std::optional<std::wstring> name;
        if (argument != nullptr && argument->tag != TAG_UNDEFINED) {
            const auto given = c.wide(1);
            if (!given) {
                Report(c.engine, L"getScriptObject takes an item's name");
                return;
            }
            name = Wide(*given);
        }
        ComPtr<IDispatch> object;
        const HRESULT hr = Site(c).scriptDispatch(name ? name->c_str() : nullptr, object);
        if (FAILED(hr)) {
            Report(c.engine, Site(c).isOpen() ? HresultText(hr) : L"No script engine is open");
            return;
        }
        c.result = WrapDispatch(c.engine, object.get());
    });
}

// The instance is finalized: the engine closes and the site lets go of everything it holds.
void Destroy(NativeClass*, void* instance) {
    auto* host = static_cast<ScriptHostInstance*>(instance);
    if (host == nullptr) return;
    host->site->detach();
    delete host;
}

void Construct(Engine& engine, NativeClass* cls, Value*, Value& result) {
    auto* host = new (std::nothrow) ScriptHostInstance;
    if (host == nullptr) RaiseError(engine, "Out of memory");
    try {
        host->site = ScriptHostSite::create(engine);
    } catch (const std::bad_alloc&) {
        delete host;
        RaiseError(engine, "Out of memory");
    }
    WrapInstance(engine, result, cls, host);
}

// COM stays started while any instance may still close its engine: the ActiveXObject class's own
// start may be undone first, as class records are finalized in no fixed order.
struct ScriptHostClassState {
    bool uninitialize = false;
};

void ReleaseState(void* state) {
    auto* com = static_cast<ScriptHostClassState*>(state);
    if (com->uninitialize) CoUninitialize();
    delete com;
}

constexpr std::array kMembers{
    Method("open", Open),
    Method("close", Close),
    Method("runScript", RunScript),
    Method("runScriptFile", RunScriptFile),
    Method("getScriptObject", GetScriptObject),
};

constexpr ClassDefinition kScriptHost{
    .name = "ScriptHost",
    .text = "[object ScriptHost]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
    .releaseState = ReleaseState,
};

} // namespace

void RegisterScriptHostClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kScriptHost);
    auto* state = new (std::nothrow) ScriptHostClassState;
    if (state == nullptr) RaiseError(engine, "Out of memory");
    state->uninitialize = SUCCEEDED(CoInitialize(nullptr));
    SetClassState(cls, state);
}

} // namespace lumox
