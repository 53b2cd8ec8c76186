// A small player for the exit tests: the main window of PlayerWindow over a movie, in the
// framework's real message loop, with a temporary folder that its exit removes.
//   mainframe-exit-host MOVIE FOLDER
// FOLDER is made at start and removed with its content at exit (also at the end of a session,
// inside WM_ENDSESSION). The window is resizable with the caption "Demo" and centred; with
// LUMOX_HOST_KEEP_RATIO set it keeps the movie's aspect ratio; LUMOX_HOST_EXIT_KEYS (decimal)
// sets exitKeys, with Ctrl+Q as the hot key; LUMOX_HOST_NO_MOVIE makes a package without a main
// movie (MOVIE is then not used); LUMOX_HOST_DRAG sets leftButton 1 (dragging moves the window).
#include "framework/app/win_app.h"
#include "shell/mainframe/player_window.h"

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace lumox;

namespace {

class ExitHostApp : public framework::WinApp {
public:
    bool InitInstance() override {
        if (__argc != 3 || !enableControlContainer()) return false;
        folder_ = __argv[2];
        if (!CreateDirectoryA(folder_.c_str(), nullptr)) return false;
        const std::string marker = folder_ + "\\running";
        HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        settings_.borderStyle = 0x100;
        settings_.borderIcons = 0x111;
        settings_.caption = "Demo";
        settings_.position = 4;
        settings_.scaleMode = 0x1;
        settings_.keepRatio = GetEnvironmentVariableA("LUMOX_HOST_KEEP_RATIO", nullptr, 0) > 0 ? 1 : 0;
        char exitKeys[16] = {};
        if (GetEnvironmentVariableA("LUMOX_HOST_EXIT_KEYS", exitKeys, sizeof exitKeys) > 0)
            settings_.exitKeys = static_cast<std::uint32_t>(std::strtoul(exitKeys, nullptr, 10));
        if (GetEnvironmentVariableA("LUMOX_HOST_DRAG", nullptr, 0) > 0) settings_.leftButton = 1;
        settings_.hotKeyCode = 'Q';
        settings_.hotKeyModifiers = 0x2;
        // The packaged name only says there is a main movie; the path comes as a script's
        // onGetMovie would give it.
        if (GetEnvironmentVariableA("LUMOX_HOST_NO_MOVIE", nullptr, 0) == 0) movieList_.mainMovie = "movie.swf";
        const std::string movie = __argv[1];
        window_.onGetMovie = [movie] { return std::optional<std::string>(movie); };
        return window_.start(*this, settings_, movieList_, folder_ + "\\");
    }

    int ExitInstance() override {
        if (!exited_) {
            exited_ = true;
            window_.stop();
            DeleteFileA((folder_ + "\\running").c_str());
            RemoveDirectoryA(folder_.c_str());
        }
        return WinApp::ExitInstance();
    }

private:
    mainframe::PlayerWindow window_;
    package::SettingsRecord settings_;
    package::MovieListRecord movieList_;
    std::string folder_;
    bool exited_ = false;
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ExitHostApp app;
    return app.main();
}
