/*
 * Routes size, paint, destroy and MCI notification messages of a window to the player whose
 * pointer sits in its user data. The class has to be registered before a window is created, and a
 * player is attached afterwards. Before that and once WM_DESTROY is handled the pointer is null,
 * so the procedure copes without a player.
 */
#include "hostlib/media/playback_window.h"

#include "hostlib/media/mci_player.h"

#include <mmsystem.h>

namespace lumox::media {
namespace {

constexpr char kClassName[] = "Kavrel_Playback_Window";

MciPlayer* PlayerOf(HWND window) { return reinterpret_cast<MciPlayer*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

LRESULT CALLBACK PlaybackProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MciPlayer* player = PlayerOf(window);
    switch (message) {
    case WM_SIZE:
        if (player != nullptr) player->resized();
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (player != nullptr) player->paint(dc, paint.rcPaint);
        else FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // BeginPaint marks the area as painted; without this pair Windows would keep sending
        // WM_PAINT.
        EndPaint(window, &paint);
        return 0;
    }
    case MM_MCINOTIFY:
        // The handler may end the player and with it this window: nothing of either afterwards.
        if (player != nullptr) player->notified(static_cast<unsigned>(wParam));
        return 0;
    case WM_DESTROY:
        if (player != nullptr) player->windowGone();
        // Cleared after the player has been told, so that later messages, such as WM_NCDESTROY,
        // find no player.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterPlaybackWindowClass() {
    WNDCLASSA existing;
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // A second registration of the same name would fail, so repeated calls end here.
    if (GetClassInfoA(module, kClassName, &existing)) return;
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = PlaybackProcedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour index is passed plus one, so that index 0 is not taken for a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
}

HWND CreatePlaybackWindow(HWND parent) {
    if (parent == nullptr || !IsWindow(parent)) return nullptr;
    // Without WS_VISIBLE and with zero size, nothing shows until the window is sized and shown.
    return CreateWindowExA(0, kClassName, "Playback", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

void AttachPlaybackWindow(HWND window, MciPlayer* player) {
    if (window != nullptr) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(player));
}

} // namespace lumox::media
