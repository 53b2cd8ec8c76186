// A top-level window filled with one colour, for the screenshot check of the Wine harness:
//   colour-window RRGGBB READY_FILE STOP_FILE
// Once painted it writes "left top width height" of its client area in screen pixels to
// READY_FILE; it closes when STOP_FILE appears, or after 30 seconds at the latest.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

COLORREF g_colour;
const char* g_readyFile;
const char* g_stopFile;
bool g_reported;
constexpr UINT_PTR kPollTimer = 1;
constexpr int kMaxPolls = 300; // 100 ms each

void reportClientArea(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    if (std::FILE* f = std::fopen(g_readyFile, "w")) {
        std::fprintf(f, "%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
        std::fclose(f);
    }
    g_reported = true;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static int polls;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH brush = CreateSolidBrush(g_colour);
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        if (!g_reported) reportClientArea(window);
        return 0;
    }
    case WM_TIMER:
        if (GetFileAttributesA(g_stopFile) != INVALID_FILE_ATTRIBUTES || ++polls > kMaxPolls) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        KillTimer(window, kPollTimer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 4) return 2;
    const unsigned long rgb = std::strtoul(__argv[1], nullptr, 16);
    g_colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    g_readyFile = __argv[2];
    g_stopFile = __argv[3];

    WNDCLASSA wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "LumoxColourWindow";
    if (!RegisterClassA(&wc)) return 1;

    HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "colour", WS_POPUP | WS_VISIBLE, 200, 150,
                                  320, 200, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    SetTimer(window, kPollTimer, 100, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return g_reported ? 0 : 1;
}
