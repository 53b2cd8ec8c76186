// A small player host built only on the framework, for the screenshot test:
//   flash-host COLOUR READY_FILE STOP_FILE
// It shows the movie control filling a frame. COLOUR "movie" keeps the movie's background,
// RRGGBB writes it to BackgroundColor. LUMOX_HOST_MOVIE names the movie, LUMOX_HOST_CONTROL_FILE
// a control file to create the control from (else it is created by class id). Once the queue
// is idle after the first paint it writes "left top width height" of the control's client area
// in screen pixels to READY_FILE; it closes when STOP_FILE appears, or after 30 seconds.
#include "framework/app/win_app.h"
#include "framework/flash/shockwave_flash.h"
#include "framework/window/frame_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace lumox::framework;

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr int kMaxPolls = 300; // 100 ms each

std::wstring environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length && length < 1024 ? std::wstring(value, length) : std::wstring();
}

class HostFrame : public FrameWindow {
public:
    CShockwaveFlash flash;
    std::wstring controlFile;
    std::string stopFile;
    int polls = 0;

    bool onCreated() override {
        RECT client;
        GetClientRect(handle(), &client);
        if (FAILED(flash.create(handle(), client, controlFile))) return false;
        setView(&flash);
        on(WM_TIMER, [this](WPARAM, LPARAM) {
            if (GetFileAttributesA(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES || ++polls > kMaxPolls) {
                DestroyWindow(handle());
            }
            return LRESULT(0);
        });
        on(WM_DESTROY, [this](WPARAM, LPARAM) {
            KillTimer(handle(), kPollTimer);
            flash.destroyControl();
            PostQuitMessage(0);
            return LRESULT(0);
        });
        SetTimer(handle(), kPollTimer, 100, nullptr);
        return true;
    }
};

class HostApp : public WinApp {
public:
    HostFrame frame;
    std::string readyFile;
    bool reported = false;

    bool InitInstance() override {
        if (__argc != 4 || !enableControlContainer()) return false;
        readyFile = __argv[2];
        frame.stopFile = __argv[3];
        frame.controlFile = environment(L"LUMOX_HOST_CONTROL_FILE");
        Window::ClassSpec spec;
        spec.name = L"LumoxFlashHost";
        spec.background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        if (!Window::registerClass(spec)) return false;
        RECT rect{200, 150, 520, 350};
        if (!frame.createFrame(spec.name, L"host", WS_POPUP, WS_EX_TOPMOST, rect, nullptr)) return false;
        setMainWindow(&frame);
        const std::wstring movie = environment(L"LUMOX_HOST_MOVIE");
        if (!movie.empty() && FAILED(frame.flash.put_Movie(movie))) return false;
        if (std::string colour = __argv[1]; colour != "movie") {
            const long rgb = std::strtol(colour.c_str(), nullptr, 16);
            if (FAILED(frame.flash.put_BackgroundColor(rgb))) return false;
        }
        ShowWindow(frame.handle(), SW_SHOW);
        UpdateWindow(frame.handle());
        return true;
    }

    bool OnIdle(long count) override {
        if (!reported && frame.flash.handle()) reportClientArea();
        return WinApp::OnIdle(count);
    }

    int ExitInstance() override { return reported ? 0 : 1; }

    void reportClientArea() {
        HWND control = frame.flash.handle();
        RECT client;
        GetClientRect(control, &client);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        if (std::FILE* f = std::fopen(readyFile.c_str(), "w")) {
            std::fprintf(f, "%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
            std::fclose(f);
        }
        reported = true;
    }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HostApp app;
    return app.main();
}
