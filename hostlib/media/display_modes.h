// Full-screen display modes through DirectDraw for one engine (win32): the DirectDraw object,
// made on demand with CoCreateInstance, and whether the frame's cooperative level must still be
// set. The frame's placement and styles are kept when it goes exclusive and given back by
// restore(), so the user gets the normal window back. Releasing the object gives the display
// back even when restore() was never called.
#pragma once

#include <windows.h>

#include <ddraw.h>

namespace lumox::media {

class DisplayModes {
public:
    DisplayModes() = default;
    ~DisplayModes();
    DisplayModes(const DisplayModes&) = delete;
    DisplayModes& operator=(const DisplayModes&) = delete;

    // Exclusive full screen for `frame` at that mode; false without a frame or DirectDraw, or
    // when the mode is refused.
    bool setMode(HWND frame, DWORD width, DWORD height, DWORD bitsPerPixel);
    // The normal level and the display's own mode again; true when there is nothing to restore.
    bool restore(HWND frame);
    // Whether a DirectDraw object exists or can be made; one made to find out is released.
    bool available();

private:
    static IDirectDraw* make();

    IDirectDraw* directDraw_ = nullptr;
    bool levelToSet_ = true;
    // The frame as it was before it went exclusive.
    HWND savedFrame_ = nullptr;
    RECT savedRect_{};
    LONG savedStyle_ = 0;
    LONG savedExStyle_ = 0;
};

} // namespace lumox::media
