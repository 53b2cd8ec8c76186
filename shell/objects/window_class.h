// The script class Window: any window of the system by its handle, its geometry, text, state and
// style, finding and creating windows, slides, and events through the shared entry of its handle
// (window_entry.h).
//
// Other shell objects hand out Window objects with WindowValue (FlashPlayer.window,
// SplashWnd.window, Form.window, getMainWnd) and read them with WindowHandleOf; the movie
// control's object sets the context-menu handler, which has no Window property, with
// SetContextMenuHandler.
#pragma once

#include "engine/value/value.h"

#include <windows.h>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterWindowClass(Engine& engine);

// A Window object for the handle; null when it is no window (or the class is not there).
Value WindowValue(Engine& engine, HWND window);
// A Window object that refers to no window.
Value EmptyWindowValue(Engine& engine);
// The handle of a Window object whose window still exists; null for anything else.
HWND WindowHandleOf(const Value& value);
// Sets the context-menu handler of a Window object's entry to a function; any other value clears it.
void SetContextMenuHandler(const Value& window, const Value& handler);

} // namespace lumox::objects
