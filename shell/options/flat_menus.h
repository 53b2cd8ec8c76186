// The flat look of the thread's pop-up menu windows (class "#32768"): a computer-based-training
// hook subclasses each one as it is created, keeping the style in the window property
// "XPWndProp_MenuXP" and the window's own procedure in "XPWndProp_OldProc" (both removed at
// WM_NCDESTROY), and paints a flat one-pixel border. System menus keep the system's look.
#pragma once

namespace lumox::options {

// On the calling thread; true when the hook is in place (now or before).
bool installFlatMenuHook();
// Safe to call when not installed.
void removeFlatMenuHook();

} // namespace lumox::options
