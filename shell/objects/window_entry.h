// The table of wrapped windows: one entry per window handle that scripts have wrapped, shared by
// every Window object of that handle (17 buckets by handle value modulo 17, singly linked). The
// first object of a handle replaces the window's procedure with the shell's, which runs the
// entry's handlers; the last object's end puts the previous procedure back.
//
// Rules that keep it sound:
// - windows of another thread are wrapped without replacing their procedure (handlers are
//   stored but never called: an engine is used only by the thread that made it);
// - WM_NCDESTROY puts the previous procedure back and forgets the handle, so objects of a dead
//   window answer as "no window" even when the system reuses the value;
// - the previous procedure is put back only while the shell's is still the window's; otherwise
//   the shell's stays in the chain and forwards to it;
// - an entry is freed only once no procedure call runs on it;
// - `this` is the most recent live object, never kept alive by the entry itself;
// - no handler runs while the engine finalizes (a sweep or its teardown).
#pragma once

#include "engine/value/value.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

// Handler indexes of an entry.
enum WindowHandler : std::size_t {
    kOnQueryClose,
    kOnClose,
    kOnEnter,
    kOnLeave,
    kOnHover,
    kOnSize,
    kContextMenuHandler,  // no Window property: the movie control's object sets it
    kOnMove,
    kOnExitSizeMove,
    kOnEnterSizeMove,
    kOnMoving,
    kOnSizing,
    kOnDeactivate,
    kOnActivate,
    kOnMessage,
    kHandlerCount
};

// The mouse-tracking timer on a wrapped window, and the messages that switch tracking off and on.
constexpr UINT_PTR kTrackMouseTimer = 100;
constexpr UINT kTrackMouseMilliseconds = 500;
constexpr UINT kMessageTrackMouseOff = 0x8291;
constexpr UINT kMessageTrackMouseOn = 0x8292;

struct WindowEntry;

// One Window object: its entry (null for a Window that refers to no window) and its own value,
// which the entry uses as `this` while the object lives.
struct WindowObject {
    WindowEntry* entry = nullptr;
    Value self;
};

struct WindowEntry {
    Engine* engine = nullptr;  // null once the entry has left the table
    HWND handle = nullptr;
    WNDPROC previous = nullptr;
    bool subclassed = false;   // the shell's procedure was installed
    bool hovering = false;
    bool trackMouse = true;
    Value handlers[kHandlerCount];
    std::vector<WindowObject*> objects;  // live objects, the most recent last
    int running = 0;           // procedure calls in progress on this entry
    WindowEntry* next = nullptr;

    bool live() const { return engine != nullptr; }
    // The `this` of handlers: the most recent live object.
    const Value* thisValue() const { return objects.empty() ? nullptr : &objects.back()->self; }
};

// The entry of `window` for `engine`, made when the handle has none; null when `window` is no
// window, or when another engine's entry holds it.
WindowEntry* AcquireWindowEntry(Engine& engine, HWND window);
// The object joins the entry's objects and becomes its `this`.
void AttachWindowObject(WindowEntry* entry, WindowObject* object);
// The object leaves its entry; the last one out puts the procedure back and frees the entry.
void DetachWindowObject(WindowObject* object);
// The live entry of a handle, or null.
WindowEntry* FindWindowEntry(HWND window);

// Sets a handler to a function value; other values are ignored.
void SetWindowHandler(WindowEntry* entry, WindowHandler index, const Value& handler);
void ClearWindowHandler(WindowEntry* entry, WindowHandler index);

// Marks every handler of the entries of `engine` (the class's mark slot runs per object).
void MarkWindowHandlers(Engine& engine, const WindowEntry* entry);

} // namespace lumox::objects
