#include "shell/objects/application_functions.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/arguments.h"
#include "engine/builtins/globals/uri_functions.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "framework/app/win_app.h"
#include "hostlib/ui/application_profile.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/settings_writes.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/window_class.h"
#include "shell/package/settings_record.h"

#include <windows.h>

namespace lumox::objects {
namespace {

std::string ExecutablePath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

// The main frame's Window, made once and kept in its global.
void GetMainWnd(Engine& engine, NativeClass*, void*, Value& result, Value*) {
    result = Value::Null();
    mainframe::CMainFrame* frame = CurrentFrame();
    if (frame == nullptr) return;
    const Value kept = ShellGlobal(engine, kMainWindowGlobal);
    if (kept.tag == TAG_NATIVE && WindowHandleOf(kept) == frame->handle()) {
        result = kept;
        return;
    }
    result = WindowValue(engine, frame->handle());
    if (result.tag == TAG_NATIVE) ShellGlobal(engine, kMainWindowGlobal) = result;
}

void GetAppDir(Engine& engine, NativeClass*, void*, Value& result, Value*) {
    const std::string path = ExecutablePath();
    result = StringFromAnsi(engine, path.substr(0, path.find_last_of('\\') + 1));
}

void GetExeName(Engine& engine, NativeClass*, void*, Value& result, Value*) {
    result = StringFromAnsi(engine, ExecutablePath());
}

// The player keeps no list of extracted movies.
void GetMovies(Engine& engine, NativeClass*, void*, Value& result, Value*) {
    result = Value::Array(NewArray(engine));
}

void SetWindowless(Engine&, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    package::SettingsRecord* s = WritableSettings();
    if (s == nullptr) return;
    const Value* shape = ArgumentAt(args, 1);
    if (shape == nullptr) {
        s->windowShape = 0;
    } else if (shape->tag == TAG_BOOLEAN) {
        s->windowShape = shape->as.boolean ? 1 : 0;
    } else if (shape->tag == TAG_STRING) {
        s->windowShape = 2;
        s->maskName = SettingsText(StringToAnsi(*shape));
    } else {
        return;
    }
    if (mainframe::CMainFrame* frame = CurrentFrame()) PostMessageW(frame->handle(), mainframe::kMessageReapplyShape, 0, 0);
}

void ReadProfile(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    ui::ApplicationProfile* profile = ui::CurrentApplicationProfile();
    const auto section = AnsiArgument(args, 1), entry = AnsiArgument(args, 2);
    if (profile == nullptr || !section || !entry) return;
    const std::optional<std::string> text = profile->readText(*section, *entry);
    if (text && !text->empty()) result = StringFromAnsi(engine, *text);
}

void WriteProfile(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    ui::ApplicationProfile* profile = ui::CurrentApplicationProfile();
    const auto section = AnsiArgument(args, 1), entry = AnsiArgument(args, 2);
    const Value* value = ArgumentAt(args, 3);
    if (profile == nullptr || !section || !entry || value == nullptr) return;
    profile->writeText(*section, *entry, StringToAnsi(ToString(engine, *value)));
}

// False when the application is quitting or a close is pending: the caller should return.
void ProcessMsg(Engine&, NativeClass*, void*, Value& result, Value*) {
    framework::WinApp* app = framework::WinApp::current();
    const bool running = app == nullptr || app->PumpWaitingMessages();
    mainframe::CMainFrame* frame = CurrentFrame();
    result = Value::Boolean(running && (frame == nullptr || !frame->closePending));
}

void GetAdditionalFile(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Null();
    ShellServices* services = CurrentShellServices();
    const auto path = AnsiArgument(args, 1);
    if (services == nullptr || !services->additionalFile || !path) return;
    const std::string local = services->additionalFile(*path);
    if (!local.empty()) result = StringFromAnsi(engine, local);
}

void Invoke(Engine&, NativeClass*, void*, Value& result, Value* args) {
    result = Value::Undefined();
    mainframe::CMainFrame* frame = CurrentFrame();
    const auto name = WideArgument(args, 1);
    if (frame == nullptr || !name) return;
    frame->bridge().dispatchCommand(u"Lumox_Run", *name);
}

} // namespace

void RegisterApplicationFunctions(Engine& engine) {
    BindGlobalFunction(engine, "getMainWnd", GetMainWnd);
    BindGlobalFunction(engine, "getAppDir", GetAppDir);
    BindGlobalFunction(engine, "getExeName", GetExeName);
    BindGlobalFunction(engine, "getMovies", GetMovies);
    BindGlobalFunction(engine, "setWindowless", SetWindowless);
    BindGlobalFunction(engine, "readProfile", ReadProfile);
    BindGlobalFunction(engine, "writeProfile", WriteProfile);
    BindGlobalFunction(engine, "processMsg", ProcessMsg);
    BindGlobalFunction(engine, "getAdditionalFile", GetAdditionalFile);
    BindGlobalFunction(engine, "invoke", Invoke);
    corelib::RegisterUriFunctions(engine);
}

} // namespace lumox::objects
