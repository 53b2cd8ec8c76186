// lumox-player.exe: the player executable that carries a packaged application.
#include "shell/app/player_app.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The run-time library has split the command line already, by the usual rules.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    lumox::app::PlayerApp app(std::move(arguments));
    return app.main();
}
