// Properties answer undefined when the link's call fails, and leave the link as it was. COM is
// started on this thread by the ActiveXObject registration. Texts cross as ANSI.
#include "hostlib/system/shortcut_class.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "framework/com/com_ptr.h"
#include "hostlib/system/hot_key_text.h"
#include "hostlib/system/windows_key_name.h"
#include "hostlib/system/link_file.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace lumox {
namespace {

using framework::ComPtr;

struct Shortcut {
    ComPtr<IShellLinkA> link;
    std::string path;
    std::wstring widePath;
};

IShellLinkA* LinkOf(PropertyCall& c) { return c.self<Shortcut>().link.get(); }

// A property set: the value as ANSI text, converted with ToString when it is no string.
std::string CellText(PropertyCall& c) { return StringToAnsi(ToString(c.engine, c.cell)); }

// Reads a text into a buffer of `size` characters. A text that fills the buffer may have been
// cut, and the interface cannot say how long it is: it reads as nothing rather than as part.
template <std::size_t size, typename Read>
std::optional<std::string> ReadText(Read read) {
    std::array<char, size> buffer{};
    if (FAILED(read(buffer.data(), static_cast<int>(size)))) return std::nullopt;
    buffer[size - 1] = '\0';
    const std::string text(buffer.data());
    if (text.size() >= size - 1) return std::nullopt;
    return text;
}

void Answer(PropertyCall& c, const std::optional<std::string>& text) {
    if (text) c.cell = StringFromAnsi(c.engine, *text);
}

void Arguments(PropertyCall& c) {
    Answer(c, ReadText<4096>([&](char* b, int n) { return LinkOf(c)->GetArguments(b, n); }));
}
void SetArguments(PropertyCall& c) { LinkOf(c)->SetArguments(CellText(c).c_str()); }

void Description(PropertyCall& c) {
    Answer(c, ReadText<4096>([&](char* b, int n) { return LinkOf(c)->GetDescription(b, n); }));
}
void SetDescription(PropertyCall& c) { LinkOf(c)->SetDescription(CellText(c).c_str()); }

void WorkingDirectory(PropertyCall& c) {
    Answer(c, ReadText<MAX_PATH>([&](char* b, int n) { return LinkOf(c)->GetWorkingDirectory(b, n); }));
}
void SetWorkingDirectory(PropertyCall& c) { LinkOf(c)->SetWorkingDirectory(CellText(c).c_str()); }

void FullName(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, c.self<Shortcut>().path); }
void IgnoreStore(PropertyCall&) {}

void HotKeyProperty(PropertyCall& c) {
    WORD word = 0;
    if (FAILED(LinkOf(c)->GetHotkey(&word))) return;
    c.cell = StringFromAnsi(c.engine, system::HotKeyText(word, system::WindowsKeyName));
}
void SetHotKey(PropertyCall& c) {
    const system::HotKey hotKey = system::ParseHotKeyText(CellText(c));
    if (hotKey.complete()) LinkOf(c)->SetHotkey(hotKey.word());
}

void IconLocation(PropertyCall& c) {
    int index = 0;
    const auto path = ReadText<4096>([&](char* b, int n) { return LinkOf(c)->GetIconLocation(b, n, &index); });
    if (path) c.cell = StringFromAnsi(c.engine, *path + "," + std::to_string(index));
}
// "path,index": the index after the first comma, read as a decimal integer (0 without a comma).
void SetIconLocation(PropertyCall& c) {
    const std::string text = CellText(c);
    const std::size_t comma = text.find(',');
    const int index = comma == std::string::npos ? 0 : static_cast<int>(std::strtol(text.c_str() + comma + 1, nullptr, 10));
    LinkOf(c)->SetIconLocation(text.substr(0, comma).c_str(), index);
}

// The target's item list as a file-system path; undefined for a target without one.
void TargetPath(PropertyCall& c) {
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(LinkOf(c)->GetIDList(&items)) || items == nullptr) return;
    char path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListA(items, path) != FALSE;
    CoTaskMemFree(items);
    path[MAX_PATH - 1] = '\0';
    if (found) c.cell = StringFromAnsi(c.engine, path);
}
void SetTargetPath(PropertyCall& c) { LinkOf(c)->SetPath(CellText(c).c_str()); }

void WindowStyle(PropertyCall& c) {
    int show = 0;
    if (SUCCEEDED(LinkOf(c)->GetShowCmd(&show))) c.cell = Value::Integer(show);
}
void SetWindowStyle(PropertyCall& c) {
    if (c.cell.tag != TAG_INTEGER || c.cell.as.integer < INT_MIN || c.cell.as.integer > INT_MAX) return;
    LinkOf(c)->SetShowCmd(static_cast<int>(c.cell.as.integer));
}

void Save(MethodCall& c) {
    Shortcut& self = c.self<Shortcut>();
    system::SaveLinkFile(self.link.get(), self.widePath);
}

// new Shortcut(path): null for a path that is no string, or too long, or when the shell has no
// link object. A file that does not exist (or is no link) gives an empty link that save writes.
void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    result = Value::Null();
    const auto path = AnsiArgument(args, 1);
    if (!path) return;
    const auto widePath = system::LinkFilePath(*path);
    if (!widePath) return;
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid())) || !link) {
        return;
    }
    system::LoadLinkFile(link.get(), *widePath);
    link->Resolve(nullptr, SLR_ANY_MATCH);
    WrapInstance(engine, result, cls, new Shortcut{std::move(link), *path, *widePath});
}
void Destroy(NativeClass*, void* instance) { delete static_cast<Shortcut*>(instance); }

constexpr std::array kMembers{
    Property("arguments", Arguments, SetArguments),
    Property("description", Description, SetDescription),
    Property("fullName", FullName, IgnoreStore),
    Property("hotKey", HotKeyProperty, SetHotKey),
    Property("iconLocation", IconLocation, SetIconLocation),
    Property("targetPath", TargetPath, SetTargetPath),
    Property("windowStyle", WindowStyle, SetWindowStyle),
    Property("workingDirectory", WorkingDirectory, SetWorkingDirectory),
    Method("save", Save),
};

constexpr ClassDefinition kShortcut{
    .name = "Shortcut",
    .text = "[object Shortcut]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
    .destroy = Destroy,
};

} // namespace

void RegisterShortcutClass(Engine& engine) { BindClass(engine, kShortcut); }

} // namespace lumox
