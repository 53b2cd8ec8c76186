#include "shell/mainframe/system_locks.h"

#include <windows.h>

namespace lumox::mainframe {
namespace {

constexpr UINT kSetScreenSaverRunning = 97; // SPI_SETSCREENSAVERRUNNING (Windows 95, 98, Me)

bool windows9x() { return (GetVersion() & 0x80000000u) != 0; }

// Drives the cursor's display counter below zero (hide) or to zero and above (show); the number
// of steps taken, negative for hiding, so that they can be taken back.
int driveCursor(bool hide) {
    int steps = 0;
    // The counter is per thread and bounded; 64 steps are far more than any program stacks up.
    if (hide) {
        while (ShowCursor(FALSE) >= 0 && steps > -64) --steps;
        --steps;
    } else {
        while (ShowCursor(TRUE) < 0 && steps < 64) ++steps;
        ++steps;
    }
    return steps;
}

} // namespace

LockUndo applySystemLocks(std::uint32_t systemLocks) {
    LockUndo undo;
    undo.cursorSteps = driveCursor((systemLocks & kLockHideCursor) != 0);
    if (!windows9x()) return undo; // NT-family systems (and Wine) have none of the rest
    if (systemLocks & kLockTaskSwitching) {
        BOOL wasRunning = FALSE;
        SystemParametersInfoA(kSetScreenSaverRunning, TRUE, &wasRunning, 0);
        if (!wasRunning) undo.flags |= 0x1;
        HWND taskbar = FindWindowA("Shell_traywnd", nullptr);
        if (taskbar && IsWindowEnabled(taskbar)) {
            EnableWindow(taskbar, FALSE);
            undo.flags |= 0x100;
        }
    }
    if (systemLocks & kLockScreenSaver) {
        BOOL active = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
        if (active) {
            SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
            undo.flags |= 0x10;
        }
    }
    return undo;
}

void undoSystemLocks(LockUndo& undo) {
    for (; undo.cursorSteps < 0; ++undo.cursorSteps) ShowCursor(TRUE);
    for (; undo.cursorSteps > 0; --undo.cursorSteps) ShowCursor(FALSE);
    if (undo.flags & 0x1) {
        BOOL ignored = FALSE;
        SystemParametersInfoA(kSetScreenSaverRunning, FALSE, &ignored, 0);
    }
    if (undo.flags & 0x100)
        if (HWND taskbar = FindWindowA("Shell_traywnd", nullptr)) EnableWindow(taskbar, TRUE);
    if (undo.flags & 0x10) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    undo.flags = 0;
}

} // namespace lumox::mainframe
