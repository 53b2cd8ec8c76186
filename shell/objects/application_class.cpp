#include "shell/objects/application_class.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/class_binding.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/window_mask.h"
#include "shell/objects/command_items.h"
#include "shell/objects/custom_cursor.h"
#include "shell/objects/interval_timers.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"

#include <array>

namespace lumox::objects {
namespace {

constexpr UINT kAboutCommand = 0x800C;

mainframe::CMainFrame* Frame() { return CurrentFrame(); }

// --- properties ---

template <const std::string_view& Name>
void GlobalObject(PropertyCall& c) { c.cell = ShellGlobal(c.engine, Name); }

constexpr std::string_view kAppearance = "_Appearance_", kSizeAndPos = "_SizeAndPos_",
                           kInteraction = "_Interaction_", kBehaviour = "_Behaviour_", kTray = "_Tray_",
                           kDragDrop = "_DragDrop_", kClipboard = "_Clipboard_", kStatusBar = "_StatusBar_";

void CmdLine(PropertyCall& c) { c.cell = StringFromAnsi(c.engine, GetCommandLineA()); }

void CmdItems(PropertyCall& c) {
    ArrayRecord* items = NewArray(c.engine);
    c.cell = Value::Array(items);
    std::uint64_t index = 0;
    for (const std::string& item : CommandArguments(GetCommandLineA()))
        ArrayPut(c.engine, items, index++, StringFromAnsi(c.engine, item));
}

void Null(PropertyCall& c) { c.cell = Value::Null(); }
void False(PropertyCall& c) { c.cell = Value::Boolean(false); }
void Ignore(PropertyCall&) {}

void SetCursorProperty(PropertyCall& c) {
    if (c.cell.tag == TAG_NULL) {
        ClearCustomCursor();
        return;
    }
    if (c.cell.tag != TAG_STRING) return;
    const std::string text = StringToAnsi(c.cell);
    ShellServices* services = CurrentShellServices();
    const std::string additional = services != nullptr && services->additionalFile ? services->additionalFile(text) : "";
    SetCustomCursor(text, additional);
}

HWND ControlWindow() {
    mainframe::CMainFrame* frame = Frame();
    return frame != nullptr && frame->control.exists() ? frame->control.handle() : nullptr;
}

void CaptureMouse(PropertyCall& c) {
    HWND control = ControlWindow();
    c.cell = Value::Boolean(control != nullptr && GetCapture() == control);
}
void SetCaptureMouse(PropertyCall& c) {
    HWND control = ControlWindow();
    if (control == nullptr || c.cell.tag != TAG_BOOLEAN) return;
    if (c.cell.as.boolean) SetCapture(control);
    else if (GetCapture() == control) ReleaseCapture();
}

void HasFocus(PropertyCall& c) {
    HWND control = ControlWindow();
    c.cell = Value::Boolean(control != nullptr && GetFocus() == control);
}
void SetFocusProperty(PropertyCall& c) {
    if (ControlWindow() != nullptr && c.cell.tag == TAG_BOOLEAN && c.cell.as.boolean) Frame()->control.focus();
}

void RegionTransparency(PropertyCall& c) {
    mainframe::CMainFrame* frame = Frame();
    c.cell = Value::Boolean(frame != nullptr && frame->control.forceRegionTransparency);
}
void SetRegionTransparency(PropertyCall& c) {
    if (mainframe::CMainFrame* frame = Frame(); frame != nullptr && c.cell.tag == TAG_BOOLEAN)
        frame->control.forceRegionTransparency = c.cell.as.boolean != 0;
}

template <const std::string_view& Name>
void Handler(PropertyCall& c) {
    const Value& handler = ShellGlobal(c.engine, Name);
    c.cell = handler.tag == TAG_FUNCTION ? handler : Value::Null();
}
template <const std::string_view& Name>
void SetHandler(PropertyCall& c) {
    if (c.cell.tag == TAG_FUNCTION || c.cell.tag == TAG_NULL) ShellGlobal(c.engine, Name) = c.cell;
}

// --- methods ---

void GetBasePath(MethodCall& c) {
    c.result = Value::Null();
    if (ControlWindow() == nullptr) return;
    const auto base = Frame()->control.get_Base();
    if (base.ok()) c.result = StringFromAnsi(c.engine, mainframe::ansiFromWide(base.value));
}

std::string ExecutableFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void SetBasePath(MethodCall& c) {
    ShellServices* services = CurrentShellServices();
    if (ControlWindow() == nullptr || services == nullptr) return;
    std::string folder;
    if (c.count() == 0) {
        folder = ExecutableFolder();
    } else {
        const auto text = c.ansi(1);
        if (!text) return;
        if (_stricmp(text->c_str(), "movies") == 0) return;  // the player keeps no extracted movie list
        if (_stricmp(text->c_str(), "attachments") == 0) {
            folder = services->temporaryFolder + "_extra\\";
            CreateDirectoryA(folder.c_str(), nullptr);
        } else {
            folder = *text;
        }
        if (!IsFolder(folder)) return;
    }
    for (char& ch : folder) if (ch == '\\') ch = '/';
    if (folder.empty() || folder.back() != '/') folder += '/';
    Frame()->control.put_Base(mainframe::wideFromAnsi("file:///" + folder));
}

void SetDragRegion(MethodCall& c) {
    mainframe::CMainFrame* frame = Frame();
    ShellServices* services = CurrentShellServices();
    if (frame == nullptr || services == nullptr) return;
    if (c.count() == 0) {
        frame->control.dragRegion.reset();
    } else if (const auto name = c.ansi(1); name && c.count() == 1) {
        // No transform: the mask's own coordinates are the control's. A missing file: anywhere.
        frame->control.dragRegion.reset(mainframe::maskFileRegion(services->temporaryFolder + *name + ".msk", nullptr));
    } else if (c.count() == 4) {
        const auto x = c.truncated(1), y = c.truncated(2), w = c.truncated(3), h = c.truncated(4);
        if (!x || !y || !w || !h) return;
        frame->control.dragRegion.reset(CreateRectRgn(static_cast<int>(*x), static_cast<int>(*y),
                                                      static_cast<int>(*x + *w), static_cast<int>(*y + *h)));
    }
}

void About(MethodCall&) {
    if (mainframe::CMainFrame* frame = Frame()) PostMessageW(frame->handle(), WM_SYSCOMMAND, kAboutCommand, 0);
}

void SetInterval(MethodCall& c) { c.result = Value::Integer(StartInterval(c.engine, c.args)); }
void ClearIntervalMethod(MethodCall& c) {
    if (const auto id = c.integer(1)) ClearInterval(c.engine, *id);
}

void TraceToFile(MethodCall& c) {
    ShellServices* services = CurrentShellServices();
    if (services == nullptr || !services->replaceTraceFile) return;
    std::optional<std::string> path;
    if (c.count() >= 1) {
        path = c.ansi(1);
        if (!path) return;
    }
    // The live engine writes through the new sink from now on; the old one is gone.
    c.engine.traceSink = services->replaceTraceFile(path);
}

void SendMessageMethod(MethodCall& c) {
    const auto window = c.integer(1), message = c.integer(2);
    if (!window || !message) return;
    const auto wParam = c.integer(3).value_or(0), lParam = c.integer(4).value_or(0);
    const LRESULT result = SendMessageW(reinterpret_cast<HWND>(static_cast<std::intptr_t>(*window)),
                                        static_cast<UINT>(*message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    c.result = Value::Integer(static_cast<std::int64_t>(result));
}

void RegisterASMethods(MethodCall& c) {
    mainframe::CMainFrame* frame = Frame();
    if (frame == nullptr) return;
    bridge::Bridge& bridge = frame->bridge();
    if (bridge.context() == nullptr || bridge.context()->engine != &c.engine) return;
    for (std::int64_t i = 1; i <= c.count(); ++i)
        if (const auto name = c.wide(i)) bridge.registerMovieFunction(*name);
}

bool SetDefaultValue(const std::string& key, const std::string& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

std::optional<std::string> DefaultValue(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::string(value);
}

// The file type's icon and open command, and the extension's class unless it already names a
// different one. The command quotes the executable's path: unquoted, a path with blanks would
// run the first program its leading words name ("C:\Program.exe").
void Associate(MethodCall& c) {
    const auto extension = c.ansi(1), className = c.ansi(2);
    if (!extension || !className || extension->empty() || className->empty()) return;
    char exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::string program(exe, length);
    std::string command = "\"";
    command.append(program).append("\" \"%1\"");
    SetDefaultValue(*className + "\\DefaultIcon", program + ",1");
    SetDefaultValue(*className + "\\shell\\open\\command", command);
    const std::optional<std::string> current = DefaultValue(*extension);
    if (current && !current->empty() && _stricmp(current->c_str(), className->c_str()) != 0) return;
    SetDefaultValue(*extension, *className);
}

constexpr Receiver kClass = Receiver::ClassObject;

constexpr std::array kMembers{
    Getter("Appearance", GlobalObject<kAppearance>, kClass),
    Getter("SizeAndPos", GlobalObject<kSizeAndPos>, kClass),
    Getter("Interaction", GlobalObject<kInteraction>, kClass),
    Getter("Behaviour", GlobalObject<kBehaviour>, kClass),
    Getter("SysTray", GlobalObject<kTray>, kClass),
    Getter("dragdrop", GlobalObject<kDragDrop>, kClass),
    Getter("clipboard", GlobalObject<kClipboard>, kClass),
    Getter("StatusBar", GlobalObject<kStatusBar>, kClass),
    Getter("cmdLine", CmdLine, kClass),
    Getter("cmdItems", CmdItems, kClass),
    Property("cursor", Ignore, SetCursorProperty, kClass),
    Getter("traceWnd", Null, kClass),
    Getter("isScr", False, kClass),
    Getter("isPreview", False, kClass),
    Property("captureMouse", CaptureMouse, SetCaptureMouse, kClass),
    Property("setFocus", HasFocus, SetFocusProperty, kClass),
    Property("_stpm", RegionTransparency, SetRegionTransparency, kClass),
    Property("onGetMovie", Handler<kOnGetMovieGlobal>, SetHandler<kOnGetMovieGlobal>, kClass),
    Property("onGetFlashPlayer", Handler<kOnGetFlashPlayerGlobal>, SetHandler<kOnGetFlashPlayerGlobal>, kClass),
    Property("onMovieLoaded", Handler<kOnMovieLoadedGlobal>, SetHandler<kOnMovieLoadedGlobal>, kClass),
    Method("getBasePath", GetBasePath, kClass),
    Method("setBasePath", SetBasePath, kClass),
    Method("setDragRegion", SetDragRegion, kClass),
    Method("about", About, kClass),
    Method("setInterval", SetInterval, kClass),
    Method("clearInterval", ClearIntervalMethod, kClass),
    Method("traceToFile", TraceToFile, kClass),
    Method("sendMessage", SendMessageMethod, kClass),
    Method("registerASMethods", RegisterASMethods, kClass),
    Method("associate", Associate, kClass),
};

// The class's state is the engine it was bound in: its end kills the engine's timers.
void ReleaseState(void* state) {
    KillIntervals(static_cast<Engine*>(state));
}

constexpr ClassDefinition kApplication{
    .name = "Application",
    .text = "[object Application]",
    .members = kMembers,
    .use = ClassObjectUse::Singleton,
    .releaseState = ReleaseState,
};

} // namespace

void RegisterApplicationClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kApplication);
    if (cls != nullptr) SetClassState(cls, &engine);
}

std::optional<std::string> AskScriptForMovie(Engine& engine) {
    const Value handler = ShellGlobal(engine, kOnGetMovieGlobal);
    if (handler.tag != TAG_FUNCTION) return std::nullopt;
    std::optional<std::string> movie;
    RunPlayerEvent(engine, [&] {
        ScriptObject* object = NewObject(engine);
        const Value cells[2] = {Value::Integer(1), Value::Object(object)};
        const int ran = CallValue(engine, nullptr, handler, 2, cells);
        Value value;
        if (ran == 1 && ToBoolean(engine.lastResult) && ObjectGet(engine, object, Intern(engine, "value"), value) &&
            value.tag == TAG_STRING)
            movie = StringToAnsi(value);
        return ran;
    });
    return movie;
}

void TellScriptMovieLoaded(Engine& engine, const std::string& path) {
    const Value handler = ShellGlobal(engine, kOnMovieLoadedGlobal);
    if (handler.tag != TAG_FUNCTION) return;
    RunPlayerEvent(engine, [&] {
        const Value cells[2] = {Value::Integer(1), StringFromAnsi(engine, path)};
        return CallValue(engine, nullptr, handler, 2, cells);
    });
}

} // namespace lumox::objects
