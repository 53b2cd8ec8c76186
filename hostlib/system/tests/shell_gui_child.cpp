// A GUI program for the Shell tests. Arguments, in any order:
//   --popup-first     makes a WS_POPUP window before its frame, kept above it (topmost), so
//                     that it comes first among the thread's windows
//   --delay-ms N      waits N ms before its first window
//   --record PATH     writes "<frame handle> <popup handle>" (decimal) to PATH once its windows exist
//   --settings PATH   writes "setting change" to PATH when its frame receives WM_SETTINGCHANGE
// The frame is made with CW_USEDEFAULT and shown with the show command the program was given.
// It ends when its frame is closed, or after a minute so that a failed test leaves nothing behind.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 60000;
const char* settingsLog = nullptr;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kGiveUpTimer) DestroyWindow(window);
    if (message == WM_DESTROY) PostQuitMessage(0);
    if (message == WM_SETTINGCHANGE && settingsLog != nullptr) {
        if (FILE* out = std::fopen(settingsLog, "w")) {
            std::fputs("setting change", out);
            std::fclose(out);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    bool popupFirst = false;
    DWORD delayMs = 0;
    const char* record = nullptr;
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], "--popup-first") == 0) popupFirst = true;
        else if (std::strcmp(__argv[i], "--delay-ms") == 0 && i + 1 < __argc) delayMs = std::strtoul(__argv[++i], nullptr, 10);
        else if (std::strcmp(__argv[i], "--record") == 0 && i + 1 < __argc) record = __argv[++i];
        else if (std::strcmp(__argv[i], "--settings") == 0 && i + 1 < __argc) settingsLog = __argv[++i];
    }
    if (delayMs > 0) Sleep(delayMs);

    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProcedure;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = "ShellTestFrame";
    frameClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&frameClass);

    HWND popup = nullptr;
    if (popupFirst) {
        popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ShellTestFrame", "popup", WS_POPUP | WS_VISIBLE, 0, 0,
                                50, 50, nullptr, nullptr, instance, nullptr);
    }
    HWND frame = CreateWindowExA(0, "ShellTestFrame", "Shell test frame", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr) return 1;
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    SetTimer(frame, kGiveUpTimer, kGiveUpMs, nullptr);
    if (record != nullptr) {
        if (FILE* out = std::fopen(record, "w")) {
            std::fprintf(out, "%lu %lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(frame)),
                         static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(popup)));
            std::fclose(out);
        }
    }

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (popup != nullptr) DestroyWindow(popup);
    return 0;
}
