// The system locks of the settings: the hidden mouse cursor everywhere, and on Windows 95, 98
// and Me the screen-saver-running flag (which blocks Ctrl+Alt+Del and Alt+Tab), the taskbar
// and the screen saver. What was changed is recorded so that exit undoes exactly that.
#pragma once

#include <cstdint>

namespace lumox::mainframe {

constexpr std::uint32_t kLockTaskSwitching = 0x1;
constexpr std::uint32_t kLockHideCursor = 0x10;
constexpr std::uint32_t kLockScreenSaver = 0x100;

struct LockUndo {
    std::uint32_t flags = 0;  // 0x1 flag set, 0x10 screen saver switched off, 0x100 taskbar disabled
    int cursorSteps = 0;      // ShowCursor calls made (negative: hidden that many times)
};

LockUndo applySystemLocks(std::uint32_t systemLocks);
void undoSystemLocks(LockUndo& undo);

} // namespace lumox::mainframe
