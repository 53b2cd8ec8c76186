// What the control window receives from the container and the user: mouse and key messages
// (logged as Input lines, so that tests see which ones reached the movie), paints, and the
// menu messages around the player's own menu.
#include "standin/ocx/control.h"

#include <windowsx.h>

#include <string>

#include "standin/ocx/log_file.h"

namespace lumox::standin {
namespace {

const char* MouseName(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN: return "LButtonDown";
    case WM_LBUTTONUP: return "LButtonUp";
    case WM_LBUTTONDBLCLK: return "LButtonDblClk";
    case WM_RBUTTONDOWN: return "RButtonDown";
    case WM_RBUTTONUP: return "RButtonUp";
    case WM_RBUTTONDBLCLK: return "RButtonDblClk";
    case WM_MOUSEMOVE: return "MouseMove";
    default: return nullptr;
    }
}

const char* KeyName(UINT message) {
    switch (message) {
    case WM_KEYDOWN: return "KeyDown";
    case WM_KEYUP: return "KeyUp";
    case WM_CHAR: return "Char";
    case WM_SYSKEYDOWN: return "SysKeyDown";
    case WM_SYSKEYUP: return "SysKeyUp";
    case WM_SYSCHAR: return "SysChar";
    default: return nullptr;
    }
}

} // namespace

bool StandinControl::logWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const char* mouse = MouseName(message)) {
        WriteLog({"Input", mouse, std::to_string(GET_X_LPARAM(lParam)), std::to_string(GET_Y_LPARAM(lParam))});
        if (message == WM_RBUTTONUP) {
            // Where the real control shows its own menu: the stand-in only says so.
            WriteLog({"OwnMenu"});
            return true;
        }
        return false;
    }
    if (const char* key = KeyName(message)) {
        WriteLog({"Input", key, std::to_string(wParam)});
        return false;
    }
    switch (message) {
    case WM_PAINT:
        WriteLog({"Paint"});
        return false;
    case WM_CONTEXTMENU:
        WriteLog({"ContextMenu"});
        return true;
    case WM_INITMENUPOPUP: {
        // The container offers a menu to fill: two of the player's items are added once.
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        if (menu && GetMenuState(menu, kRewindCommand, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
            AppendMenuW(menu, MF_STRING, kRewindCommand, L"Rewind");
            AppendMenuW(menu, MF_STRING, kAboutCommand, L"About the stand-in control");
        }
        (void)window;
        return true;
    }
    default:
        return false;
    }
}

} // namespace lumox::standin
