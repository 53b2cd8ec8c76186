// Members never raise a script error. Texts cross as ANSI in the system code page.
#include "hostlib/system/shell_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/conversions/conversions.h"
#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "framework/handles/unique_handle.h"
#include "framework/window/frame_window.h"
#include "hostlib/common/system_message.h"
#include "hostlib/player/player_host.h"
#include "hostlib/system/console_run.h"
#include "hostlib/system/environment.h"
#include "hostlib/system/program_start.h"
#include "hostlib/system/known_folders.h"
#include "hostlib/system/version_info.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <array>
#include <cstring>
#include <cstdint>

namespace lumox {
namespace {

using system::StartProgram;

constexpr DWORD kInputIdleTimeoutMs = 10000;
// How long a change notice waits for each window that still answers.
constexpr UINT kBroadcastTimeoutMs = 2000;

system::WindowPlacement PlacementOf(const MethodCall& c) {
    system::WindowPlacement placement;
    placement.show = c.integer(2);
    if (c.count() >= 4) {
        placement.x = c.integer(3);
        placement.y = c.integer(4);
    }
    if (c.count() >= 6) {
        placement.width = c.integer(5);
        placement.height = c.integer(6);
    }
    return placement;
}

// A Window object for another process's window, made through the engine so that this family
// does not depend on the class's home; null where no Window class is bound.
Value WindowObject(Engine& engine, HWND window) {
    const Value cells[]{Value::Integer(1), Value::Integer(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window)))};
    if (ConstructByName(engine, "Window", 2, cells) != 1) return Value::Null();
    return engine.lastResult;
}

void Run(MethodCall& c) {
    c.result = Value::Null();
    const auto commandLine = c.ansi(1);
    if (!commandLine) return;
    HWND window = nullptr;
    {
        system::StartedProgram started;
        if (!StartProgram(*commandLine, PlacementOf(c), started)) {
            SetSystemErrorText(c.engine, GetLastError());
            return;
        }
        // A console program fails this at once; its threads have no windows, so the result is null.
        WaitForInputIdle(started.process.get(), kInputIdleTimeoutMs);
        window = system::FirstFrameWindow(started.threadId);
    }  // both handles closed before the engine is called
    if (window != nullptr) c.result = WindowObject(c.engine, window);
}

void RunAndWait(MethodCall& c) {
    const auto commandLine = c.ansi(1);
    if (!commandLine) return;
    const HWND focus = GetFocus();
    {
        system::StartedProgram started;
        if (!StartProgram(*commandLine, PlacementOf(c), started)) {
            SetSystemErrorText(c.engine, GetLastError());
            return;
        }
        WaitForSingleObject(started.process.get(), INFINITE);
    }
    if (PlayerHost* host = CurrentPlayerHost()) SetActiveWindow(host->mainFrame().handle());
    if (focus != nullptr && GetFocus() != focus) SetFocus(focus);
}

void RunConsoleMember(MethodCall& c) {
    c.result = Value::Null();
    const auto commandLine = c.ansi(1);
    if (!commandLine) return;
    if (const auto output = system::RunConsole(*commandLine)) c.result = StringFromAnsi(c.engine, *output);
}

void EnvironmentNamesMember(MethodCall& c) {
    c.result = Value::Null();
    const auto names = system::EnvironmentVariableNames();
    if (!names) return;
    ArrayRecord* array = NewArray(c.engine);
    for (std::size_t i = 0; i < names->size(); ++i) ArrayPut(c.engine, array, i, StringFromAnsi(c.engine, (*names)[i]));
    c.result = Value::Array(array);
}

void EnvironmentVariableMember(MethodCall& c) {
    c.result = Value::Null();
    const auto name = c.ansi(1);
    if (!name) return;
    if (const auto value = system::EnvironmentVariable(*name)) c.result = StringFromAnsi(c.engine, *value);
}

// Both arguments are converted to strings when they are not.
void SetEnvironmentVariableMember(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (c.count() < 2) return;
    const std::string name = StringToAnsi(ToString(c.engine, *c.arg(1)));
    const std::string value = StringToAnsi(ToString(c.engine, *c.arg(2)));
    c.result = Value::Boolean(system::SetEnvironmentVariableValue(name, value));
}

void DelEnvironmentVariable(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto name = c.ansi(1)) c.result = Value::Boolean(system::DeleteEnvironmentVariable(*name));
}

void ExpandEnvironmentMember(MethodCall& c) {
    c.result = Value::Null();
    const auto text = c.ansi(1);
    if (!text) return;
    if (const auto expanded = system::ExpandEnvironmentText(*text)) c.result = StringFromAnsi(c.engine, *expanded);
}

void GetSpecialFolder(MethodCall& c) {
    c.result = Value::Null();
    const auto name = c.ansi(1);
    if (!name) return;
    if (const auto path = system::SpecialFolder(*name)) c.result = StringFromAnsi(c.engine, *path);
}

void FindExecutableMember(MethodCall& c) {
    c.result = Value::Null();
    const auto file = c.ansi(1);
    if (!file) return;
    char program[MAX_PATH] = {};
    const auto code = reinterpret_cast<INT_PTR>(FindExecutableA(file->c_str(), nullptr, program));
    if (code > 32) c.result = StringFromAnsi(c.engine, std::string(program, strnlen(program, MAX_PATH)));
}

void GetFileVersionInfoMember(MethodCall& c) {
    c.result = Value::Null();
    if (const auto path = c.ansi(1)) c.result = system::FileVersionInfo(c.engine, *path);
}

// ShellExecuteA with the main frame as owner: the file, then the folder and the parameters.
template <const char* Verb>
void ShellVerb(MethodCall& c) {
    const auto file = c.ansi(1);
    if (!file) return;
    const auto folder = c.ansi(2);
    const auto parameters = c.ansi(3);
    PlayerHost* host = CurrentPlayerHost();
    ShellExecuteA(host != nullptr ? host->mainFrame().handle() : nullptr, Verb, file->c_str(),
                  parameters ? parameters->c_str() : nullptr, folder ? folder->c_str() : nullptr, SW_SHOWNORMAL);
}
constexpr char kOpen[] = "open";
constexpr char kExplore[] = "explore";
constexpr char kPrint[] = "print";

void AddToRecentDocs(MethodCall& c) {
    if (const auto path = c.ansi(1)) SHAddToRecentDocs(SHARD_PATHA, path->c_str());
}
void ClearRecentDocs(MethodCall&) { SHAddToRecentDocs(SHARD_PATHA, nullptr); }

// The profile update and the change notice follow the second and third arguments (true when
// absent).
void SetDesktopWallpaper(MethodCall& c) {
    c.result = Value::Boolean(false);
    auto path = c.ansi(1);
    if (!path) return;
    UINT flags = 0;
    if (c.count() < 2 || ToBoolean(*c.arg(2))) flags |= SPIF_UPDATEINIFILE;
    if (c.count() < 3 || ToBoolean(*c.arg(3))) flags |= SPIF_SENDCHANGE;
    c.result = Value::Boolean(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path->data(), flags) != FALSE);
}

// Tells every top-level window that a setting changed. A window that has stopped responding is
// not waited for: it would hold the player for ever.
void SettingChange(MethodCall&) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, kBroadcastTimeoutMs, &ignored);
}

// The shell asks for confirmation and shows progress, owned by the main frame. Looked up at the
// call: a system without it does nothing.
void EmptyRecycleBin(MethodCall&) {
    using Empty = HRESULT(WINAPI*)(HWND, LPCSTR, DWORD);
    const framework::UniqueModule shell(LoadLibraryA("Shell32.dll"));
    if (!shell) return;
    const auto empty = reinterpret_cast<Empty>(reinterpret_cast<void (*)()>(GetProcAddress(shell.get(), "SHEmptyRecycleBinA")));
    if (empty == nullptr) return;
    PlayerHost* host = CurrentPlayerHost();
    empty(host != nullptr ? host->mainFrame().handle() : nullptr, nullptr, 0);
}

// Every name not in the table: reads give undefined, assignments are dropped.
int AnyProperty(Engine&, NativeClass*, void*, SymbolId, int mode, Value& cell) {
    if (mode == PROPERTY_GET) cell = Value::Undefined();
    return 1;
}

constexpr Receiver kClassObject = Receiver::ClassObject;
constexpr std::array kMembers{
    Method("run", Run, kClassObject),
    Method("runAndWait", RunAndWait, kClassObject),
    Method("runConsole", RunConsoleMember, kClassObject),
    Method("open", ShellVerb<kOpen>, kClassObject),
    Method("explore", ShellVerb<kExplore>, kClassObject),
    Method("print", ShellVerb<kPrint>, kClassObject),
    Method("findExecutable", FindExecutableMember, kClassObject),
    Method("getSpecialFolder", GetSpecialFolder, kClassObject),
    Method("addToRecentDocs", AddToRecentDocs, kClassObject),
    Method("clearRecentDocs", ClearRecentDocs, kClassObject),
    Method("setDesktopWallpaper", SetDesktopWallpaper, kClassObject),
    Method("emptyRecycleBin", EmptyRecycleBin, kClassObject),
    Method("settingChange", SettingChange, kClassObject),
    Method("getFileVersionInfo", GetFileVersionInfoMember, kClassObject),
    Method("getEnvironmentStrings", EnvironmentNamesMember, kClassObject),
    Method("getEnvironmentVariable", EnvironmentVariableMember, kClassObject),
    Method("setEnvironmentVariable", SetEnvironmentVariableMember, kClassObject),
    Method("delEnvironmentVariable", DelEnvironmentVariable, kClassObject),
    Method("expandEnvironmentStrings", ExpandEnvironmentMember, kClassObject),
};

constexpr ClassDefinition kShell{
    .name = "Shell",
    .text = "[object Shell]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .dynamicProperty = AnyProperty,
};

} // namespace

void RegisterShellClass(Engine& engine) { BindClass(engine, kShell); }

} // namespace lumox
