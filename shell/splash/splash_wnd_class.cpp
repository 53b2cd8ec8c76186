// SplashWnd(width, height, [framed]): the one splash window (splash_window.h) to scripts.
// Its members answer only while the window is there; the handlers are globals of the script
// context, so they go with it.
#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/context/script_context.h"
#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/shell_globals.h"
#include "shell/objects/shell_services.h"
#include "shell/objects/window_class.h"
#include "shell/splash/splash_classes.h"
#include "shell/splash/splash_window.h"

#include <array>
#include <memory>

namespace lumox::splash {
namespace {

constexpr std::string_view kSplashWindowGlobal = "$_KAVREL_SPLASH_WINDOW";
constexpr std::string_view kOnFSCommandGlobal = "$_KAVREL_SPLASH_ON_FSCOMMAND_";
constexpr std::string_view kOnTimeoutGlobal = "$_KAVREL_SPLASH_ON_TIMEOUT_";
constexpr std::string_view kClassGlobal = "SplashWnd";
constexpr Receiver kClass = Receiver::ClassObject;

std::unique_ptr<SplashWindow>& Splash() {
    static std::unique_ptr<SplashWindow> splash;
    return splash;
}

SplashWindow* LiveSplash() {
    SplashWindow* splash = Splash().get();
    return splash != nullptr && splash->live() ? splash : nullptr;
}

// The frame's engine while handlers may run.
Engine* FrameEngine() {
    mainframe::CMainFrame* frame = objects::CurrentFrame();
    ScriptContext* context = frame != nullptr ? frame->bridge().context() : nullptr;
    if (context == nullptr || context->engine == nullptr || context->engine->heap.finalizing) return nullptr;
    return context->engine;
}

void CallHandler(std::string_view global, const std::wstring* command, const std::wstring* argument) {
    Engine* engine = FrameEngine();
    if (engine == nullptr) return;
    const Value handler = objects::ShellGlobal(*engine, global);
    if (handler.tag != TAG_FUNCTION) return;
    const Value self = objects::ShellGlobal(*engine, kClassGlobal);
    RunPlayerEvent(*engine, [&] {
        std::vector<Value> cells{Value::Integer(0)};
        if (command != nullptr) {
            cells.push_back(StringFromWide(*engine, std::u16string(command->begin(), command->end())));
            cells.push_back(StringFromWide(*engine, std::u16string(argument->begin(), argument->end())));
        }
        cells[0] = Value::Integer(static_cast<std::int64_t>(cells.size() - 1));
        return CallValue(*engine, &self, handler, static_cast<std::uint32_t>(cells.size()), cells.data());
    });
}

void Construct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    WrapInstance(engine, result, cls, nullptr);  // the class object: its members are the splash's
    if (LiveSplash() != nullptr) return;           // one window at most
    mainframe::CMainFrame* frame = objects::CurrentFrame();
    const auto width = IntegerArgument(args, 1), height = IntegerArgument(args, 2);
    if (frame == nullptr || !width || !height || *width <= 0 || *height <= 0 || *width > 0x7FFF || *height > 0x7FFF) return;
    const bool framed = ArgumentCount(args) >= 3 && ArgumentAt(args, 3)->tag == TAG_BOOLEAN && ArgumentAt(args, 3)->as.boolean;
    auto splash = std::make_unique<SplashWindow>();
    splash->onFSCommand = [](const std::wstring& command, const std::wstring& argument) {
        CallHandler(kOnFSCommandGlobal, &command, &argument);
    };
    splash->onTimeout = [] { CallHandler(kOnTimeoutGlobal, nullptr, nullptr); };
    // The previous one's window is gone; its object goes now, outside any of its messages.
    Splash().reset();
    if (!splash->open(frame->handle(), static_cast<int>(*width), static_cast<int>(*height), framed, frame->flashPlayerFile))
        return;
    Splash() = std::move(splash);
    objects::ShellGlobal(engine, kSplashWindowGlobal) = objects::WindowValue(engine, Splash()->handle());
}

void LoadSwf(MethodCall& c) {
    c.result = Value::Boolean(false);
    SplashWindow* splash = LiveSplash();
    const auto path = c.ansi(1);
    if (splash != nullptr && path) c.result = Value::Boolean(splash->loadMovie(*path));
}

void GetTimeout(PropertyCall& c) {
    if (SplashWindow* splash = LiveSplash()) c.cell = Value::Integer(splash->timeout());
}
void SetTimeout(PropertyCall& c) {
    SplashWindow* splash = LiveSplash();
    if (splash != nullptr && c.cell.tag == TAG_INTEGER) splash->setTimeout(c.cell.as.integer);
}

void GetWindow(PropertyCall& c) {
    if (LiveSplash() != nullptr) c.cell = objects::ShellGlobal(c.engine, kSplashWindowGlobal);
}
void Ignore(PropertyCall&) {}

template <const std::string_view& Global>
void GetHandler(PropertyCall& c) {
    if (LiveSplash() == nullptr) return;
    const Value& handler = objects::ShellGlobal(c.engine, Global);
    c.cell = handler.tag == TAG_FUNCTION ? handler : Value::Undefined();
}
template <const std::string_view& Global>
void SetHandler(PropertyCall& c) {
    if (LiveSplash() == nullptr) return;
    objects::ShellGlobal(c.engine, Global) = c.cell.tag == TAG_FUNCTION ? c.cell : Value::Undefined();
}

constexpr std::array kMembers{
    Method("loadSWF", LoadSwf, kClass),
    Property("timeout", GetTimeout, SetTimeout, kClass),
    Property("window", GetWindow, Ignore, kClass),
    Property("onFSCommand", GetHandler<kOnFSCommandGlobal>, SetHandler<kOnFSCommandGlobal>, kClass),
    Property("onTimeout", GetHandler<kOnTimeoutGlobal>, SetHandler<kOnTimeoutGlobal>, kClass),
};

constexpr ClassDefinition kSplashWnd{
    .name = kClassGlobal,
    .text = "[object SplashWindow]",
    .members = kMembers,
    .use = ClassObjectUse::Constructor,
    .construct = Construct,
};

void RegisterSplashWndClass(Engine& engine) { BindClass(engine, kSplashWnd); }

} // namespace

void RegisterSplashClasses(ClassRegistry& registry) { registry.entries[REG_SPLASH_WND] = RegisterSplashWndClass; }

void EndSplashWindow() { Splash().reset(); }

} // namespace lumox::splash
