// The cost of one transparent frame of the main window against the stand-in control (registered
// under the control's class id): two Draws into the kept bitmaps, the alpha pass and
// UpdateLayeredWindow, or the region fallback, for 640x480 and 1280x1024 windows; the frame
// rates they allow next to movie rates of 12, 24 and 30 frames a second. Run under Wine inside
// the wine session: bench-mainframe-renderer.exe [MOVIE.swf]
#include "framework/com/ole_session.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/transparent_renderer.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace lumox;
using Clock = std::chrono::steady_clock;

namespace {

void pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    MSG m;
    while (Clock::now() < end) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(1);
    }
}

void report(const char* what, int width, int height, double ms) {
    const double fps = 1000 / ms;
    std::printf("%-34s %4dx%-4d %8.3f ms/frame %7.0f fps   12 fps: %s  24 fps: %s  30 fps: %s\n", what, width, height,
                ms, fps, fps >= 12 ? "ok" : "too slow", fps >= 24 ? "ok" : "too slow", fps >= 30 ? "ok" : "too slow");
    std::fflush(stdout);
}

double millisecondsPerFrame(mainframe::TransparentRenderer& renderer, const RECT& whole) {
    int frames = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 1.0) {
        renderer.render(whole);
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed * 1000 / frames;
}

} // namespace

int main(int argc, char** argv) {
    framework::OleSession ole;
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1280, 1024}}) {
        package::SettingsRecord settings;
        settings.borderStyle = 0x10001;
        settings.windowShape = 1;
        settings.windowSize = 3;
        settings.width = static_cast<std::uint16_t>(width);
        settings.height = static_cast<std::uint16_t>(height);
        mainframe::FrameContext context;
        context.settings = &settings;
        context.resources = GetModuleHandleW(nullptr);
        mainframe::CMainFrame frame(std::move(context));
        if (!frame.createMainFrame(nullptr)) {
            std::fprintf(stderr, "the control cannot be created (is the stand-in registered?)\n");
            return 1;
        }
        if (argc > 1) frame.loadMovie(argv[1]);
        frame.applyStyles(settings);
        frame.applySizeAndPosition(settings, {});
        pump(200);
        if (!frame.control.renderer) {
            std::fprintf(stderr, "no transparent paint happened\n");
            return 1;
        }
        auto& renderer = *frame.control.renderer;
        RECT whole{};
        GetClientRect(frame.control.handle(), &whole);
        if (renderer.layered()) report("draws + alpha + UpdateLayeredWindow", width, height, millisecondsPerFrame(renderer, whole));
        renderer.forceRegion = true;
        report("draws + region fallback", width, height, millisecondsPerFrame(renderer, whole));
        frame.releaseControl();
    }
    return 0;
}
