// The one window class of the DLL, used for the control's child window and for the message-only
// window that carries the movie clock's timer. Messages go to a WindowOwner; no exception leaves
// the window procedure.
#pragma once

#include <windows.h>

namespace lumox::standin {

class WindowOwner {
public:
    virtual LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~WindowOwner() = default;
};

// parent HWND_MESSAGE makes a message-only window.
HWND CreateOwnedWindow(WindowOwner* owner, HWND parent, DWORD style, const RECT& rect);
void UnregisterWindowClasses();

} // namespace lumox::standin
