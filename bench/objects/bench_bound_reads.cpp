// Reads of bound movie variables through FlashPlayer (10 000 bound paths, one million reads of
// one of them) next to one million reads of a plain script object's property in the same run,
// and their ratio. The frame hosts the stand-in control; scripts run through its bridge.
#include "engine/context/script_context.h"
#include "engine/registry/class_registry.h"
#include "framework/app/win_app.h"
#include "shell/app/script_engine_setup.h"
#include "shell/mainframe/frame_player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/custom_cursor.h"
#include "shell/objects/shell_classes.h"
#include "shell/objects/shell_services.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Each char is widened by itself, which is correct for ASCII script text only. The measured time
// includes the bridge's dispatch and the evaluation of the text, so the loops must be long enough
// to outweigh both.
double SecondsToRun(lumox::mainframe::CMainFrame& frame, const std::string& text) {
    const auto start = Clock::now();
    frame.bridge().dispatchCommand(u"Lumox_Eval", std::u16string(text.begin(), text.end()));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// The build tree's movie, as Wine sees the host's files.
std::string MoviePath() {
    // Wine maps drive Z: to the host's root by default, so /build/a.swf becomes Z:\build\a.swf.
    std::string path = std::string("Z:") + LUMOX_BENCH_MOVIE;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

int main() {
    // The engine and the shell classes are set up before the frame exists, because the frame's
    // createContext callback makes contexts with the default options.
    lumox::app::setUpScriptEngine();
    lumox::objects::RegisterShellClasses(lumox::DefaultClassRegistry());
    lumox::framework::WinApp app;
    if (!app.enableControlContainer()) return 1;
    lumox::package::SettingsRecord settings;
    lumox::mainframe::FrameContext context;
    // The context and later the services keep a plain pointer to these settings, which live until
    // main returns.
    context.settings = &settings;
    char temporary[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temporary);
    context.temporaryFolder = temporary;
    // This callback and the ones below are minimal answers: no additional file, no module
    // resource, no trace sink and a default cursor.
    context.additionalFile = [](std::string_view) { return std::string(); };
    context.resources = GetModuleHandleW(nullptr);
    context.createContext = [] { return lumox::CreateContext(); };
    context.moduleResource = [](std::string_view) -> const std::vector<std::uint8_t>* { return nullptr; };
    context.traceSink = []() -> lumox::TraceSink* { return nullptr; };
    context.customCursor = [] { return lumox::objects::CustomCursor(); };
    auto frame = std::make_unique<lumox::mainframe::CMainFrame>(std::move(context));
    if (!frame->createMainFrame(nullptr) || !frame->loadMovie(MoviePath())) return 1;
    app.setMainWindow(frame.get());
    // The host and the services are locals that get installed by pointer, so they must be
    // uninstalled before main returns.
    lumox::mainframe::FramePlayerHost host(*frame, temporary);
    lumox::InstallPlayerHost(&host);
    lumox::objects::ShellServices services;
    services.frame = frame.get();
    services.settings = &settings;
    lumox::objects::InstallShellServices(&services);

    // Binds v0 to v9999 outside the measurement; the timed loop then reads v5000, from the middle
    // of the set.
    SecondsToRun(*frame, "for (var i = 0; i < 10000; i++) FlashPlayer.bindData('v' + i);");
    const double bound = SecondsToRun(*frame, "var s; for (var i = 0; i < 1000000; i++) s = FlashPlayer.v5000;");
    // The same loop and property name as above, so the difference lies in the object that is read.
    // Creating the object is timed too but is tiny beside a million reads.
    const double plain =
        SecondsToRun(*frame, "var o = new Object(); o.v5000 = 1; var s; for (var i = 0; i < 1000000; i++) s = o.v5000;");
    // The ratio divides times, not rates: 2 s bound against 0.1 s plain prints 500000/s,
    // 10000000/s and 20.0.
    std::printf("bound reads: %.0f/s through FlashPlayer (10000 bound paths), %.0f/s of a plain property, ratio %.1f\n",
                1e6 / bound, 1e6 / plain, bound / plain);

    // The services and the host refer to the frame, so both are uninstalled before the frame is
    // destroyed.
    frame->bridge().dispatchCommand(u"Lumox_Quit", u"");
    lumox::objects::InstallShellServices(nullptr);
    lumox::InstallPlayerHost(nullptr);
    frame.reset();
    return 0;
}
