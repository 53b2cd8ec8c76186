// Messages per second through a window wrapped by a script's Window object with an empty
// onMessage handler, next to the same window unwrapped in the same run (SendMessage of WM_USER
// in a loop), and their ratio. No player host is installed, so handlers are called directly.
#include "engine/context/script_context.h"
#include "engine/registry/class_registry.h"
#include "shell/app/script_engine_setup.h"
#include "shell/objects/shell_classes.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double messagesPerSecond(HWND window, int count) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) SendMessageW(window, WM_USER, static_cast<WPARAM>(i), 0);
    return count / std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main() {
    lumox::app::setUpScriptEngine();
    lumox::objects::RegisterShellClasses(lumox::DefaultClassRegistry());
    HWND window = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    lumox::ScriptContext* context = lumox::CreateContext();
    if (window == nullptr || context == nullptr) return 1;
    const int count = 200000;
    const double plain = messagesPerSecond(window, count);
    const std::string script = "var w = new Window(" + std::to_string(reinterpret_cast<std::intptr_t>(window)) +
                               "); w.onMessage = function(m, wp, lp) { };";
    if (!lumox::RunText(*context, script.c_str())) return 1;
    const double wrapped = messagesPerSecond(window, count);
    std::printf("window messages: unwrapped %.0f/s, wrapped with an empty onMessage %.0f/s, ratio %.1f\n", plain,
                wrapped, plain / wrapped);
    lumox::DestroyContext(context);
    DestroyWindow(window);
    return 0;
}
