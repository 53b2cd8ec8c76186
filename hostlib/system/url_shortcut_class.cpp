// The URL answers undefined when the object has none or the call fails. COM is started on this
// thread by the ActiveXObject registration. Texts cross as ANSI.
#include "hostlib/system/url_shortcut_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "framework/com/com_ptr.h"
#include "hostlib/system/link_file.h"

#include <windows.h>
#include <intshcut.h>

#include <array>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

struct UrlShortcut {
    ComPtr<IUniformResourceLocatorA> locator;
    std::string path;
    std::wstring widePath;
};

void Url(PropertyCall& c) {
    LPSTR url = nullptr;
    const HRESULT hr = c.self<UrlShortcut>().locator->GetURL(&url);
    if (url == nullptr) return;
    if (hr == S_OK) c.cell = StringFromAnsi(c.engine, url);
    CoTaskMemFree(url);  // the shell allocator
}
void SetUrl(PropertyCall& c) {
    const std::string url = StringToAnsi(ToString(c.engine, c.cell));
    c.self<UrlShortcut>().locator->SetURL(url.c_str(), IURL_SETURL_FL_USE_DEFAULT_PROTOCOL);
}

void Save(MethodCall& c) {
    UrlShortcut& self = c.self<UrlShortcut>();
    system::SaveLinkFile(self.locator.get(), self.widePath);
}

// new URLShortcut(path): null for a path that is no string or too long, or when the shell has
// no such object. A file that does not exist gives an empty shortcut that save writes.
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const auto path = AnsiArgument(args, 1);
    if (!path) return;
    const auto widePath = system::LinkFilePath(*path);
    if (!widePath) return;
    ComPtr<IUniformResourceLocatorA> locator;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                locator.putVoid())) ||
        !locator) {
        return;
    }
    system::LoadLinkFile(locator.get(), *widePath);
    WrapInstance(engine, result, cls, new UrlShortcut{std::move(locator), *path, *widePath});
}
void Destroy(NativeClass*, void* instance) { delete static_cast<UrlShortcut*>(instance); }

constexpr std::array kMembers{
    Property("url", Url, SetUrl),
    Method("save", Save),
};

constexpr ClassDefinition kUrlShortcut{
    .name = "URLShortcut",
    .text = "[object URLShortcut]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterUrlShortcutClass(Engine& engine) { BindClass(engine, kUrlShortcut); }

} // namespace lumox
