#include "shell/objects/window_entry.h"

#include "engine/context/engine_calls.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/player/player_host.h"
#include "shell/mainframe/main_frame.h"
#include "shell/objects/shell_services.h"

#include <algorithm>
#include <cstdint>

namespace lumox::objects {
namespace {

constexpr std::size_t kBucketCount = 17;
// Where the shell's procedure finds the procedure to forward to once its entry is gone while
// someone who subclassed the window later still calls it.
constexpr wchar_t kForwardProperty[] = L"LumoxWindowForward";

WindowEntry* buckets[kBucketCount] = {};

std::size_t BucketOf(HWND window) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(window) % kBucketCount);
}

LRESULT CALLBACK ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void Unlink(WindowEntry* entry) {
    for (WindowEntry** link = &buckets[BucketOf(entry->handle)]; *link != nullptr; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            entry->next = nullptr;
            return;
        }
    }
}

// Puts the previous procedure back while the shell's is still the window's; otherwise leaves the
// shell's in the chain, forwarding to the previous one.
void RestoreProcedure(WindowEntry* entry) {
    if (!entry->subclassed) return;
    entry->subclassed = false;
    if (!IsWindow(entry->handle)) return;
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(entry->handle, GWLP_WNDPROC));
    if (current == ShellWindowProc) {
        SetWindowLongPtrW(entry->handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry->previous));
    } else {
        SetPropW(entry->handle, kForwardProperty, reinterpret_cast<HANDLE>(entry->previous));
    }
}

// The entry leaves the table: no handler of it runs again and its handlers are dropped.
void Retire(WindowEntry* entry) {
    if (!entry->live()) return;
    RestoreProcedure(entry);
    Unlink(entry);
    entry->engine = nullptr;
    for (Value& handler : entry->handlers) handler = Value::Undefined();
}

void FreeWhenUnused(WindowEntry* entry) {
    if (entry->objects.empty() && entry->running == 0) delete entry;
}

bool IsFunction(const Value& value) { return value.tag == TAG_FUNCTION; }

// Whether handlers of the entry may run now: a live entry, its procedure installed (the
// user-interface thread's window), and an engine that is not finalizing.
bool MayCall(const WindowEntry* entry) {
    return entry->live() && entry->subclassed && !entry->engine->heap.finalizing;
}

// Calls handler `index` with `count` arguments. The result is the handler's when `keep` is given
// and the call ran. The engine may be gone afterwards (a Lumox_Quit inside the handler).
bool CallHandler(WindowEntry* entry, WindowHandler index, std::initializer_list<Value> arguments,
                 Value* keep = nullptr) {
    if (!MayCall(entry) || !IsFunction(entry->handlers[index])) return false;
    Engine& engine = *entry->engine;
    const Value handler = entry->handlers[index];
    const Value* self = entry->thisValue();
    const Value thisValue = self != nullptr ? *self : Value::Null();
    std::vector<Value> cells;
    cells.push_back(Value::Integer(static_cast<std::int64_t>(arguments.size())));
    cells.insert(cells.end(), arguments.begin(), arguments.end());
    bool ran = false;
    RunPlayerEvent(engine, [&] {
        const int result = CallValue(engine, &thisValue, handler, static_cast<std::uint32_t>(cells.size()), cells.data());
        ran = result == 1;
        if (ran && keep != nullptr) *keep = engine.lastResult;
        return result;
    });
    return ran;
}

bool IsFalse(const Value& value) {
    return (value.tag == TAG_BOOLEAN && value.as.boolean == 0);
}

// --- the rules of the procedure, in order ---

bool TracksMouse(const WindowEntry* entry) {
    return entry->trackMouse && (IsFunction(entry->handlers[kOnEnter]) || IsFunction(entry->handlers[kOnLeave]) ||
                                 IsFunction(entry->handlers[kOnHover]));
}

bool CursorInside(HWND window) {
    POINT cursor{};
    RECT rect{};
    GetCursorPos(&cursor);
    GetWindowRect(window, &rect);
    return PtInRect(&rect, cursor) != FALSE;
}

void Leave(WindowEntry* entry) {
    if (GetCapture() == entry->handle) ReleaseCapture();
    KillTimer(entry->handle, kTrackMouseTimer);
    entry->hovering = false;
    CallHandler(entry, kOnLeave, {});
}

void TrackMouse(WindowEntry* entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMessageTrackMouseOff || message == kMessageTrackMouseOn) {
        entry->trackMouse = message == kMessageTrackMouseOn;
        return;
    }
    if (!TracksMouse(entry)) return;
    HWND window = entry->handle;
    // A window whose client area a child covers (the frame and its movie control) learns of the
    // pointer through the child's WM_SETCURSOR, which reaches the parent, until it holds the
    // capture and gets the moves itself.
    const bool moved = message == WM_MOUSEMOVE || (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE);
    if (moved) {
        if (!CursorInside(window)) {
            Leave(entry);
            return;
        }
        if (GetCapture() != window) {
            SetCapture(window);
            if (!entry->hovering) {
                SetTimer(window, kTrackMouseTimer, kTrackMouseMilliseconds, nullptr);
                entry->hovering = true;
                CallHandler(entry, kOnEnter, {});
            }
        }
    } else if (message == WM_TIMER && wParam == kTrackMouseTimer) {
        if (!CursorInside(window)) Leave(entry);
        else CallHandler(entry, kOnHover, {});
    }
}

Value RectangleObject(Engine& engine, const RECT& rect) {
    ScriptObject* object = NewObject(engine);
    const Value value = Value::Object(object);
    ObjectPut(engine, object, Intern(engine, "left"), Value::Integer(rect.left));
    ObjectPut(engine, object, Intern(engine, "top"), Value::Integer(rect.top));
    ObjectPut(engine, object, Intern(engine, "right"), Value::Integer(rect.right));
    ObjectPut(engine, object, Intern(engine, "bottom"), Value::Integer(rect.bottom));
    return value;
}

// onSizing and onMoving: the rectangle as an object; its integer members afterwards go back into
// the system's rectangle.
void SizingOrMoving(WindowEntry* entry, WindowHandler index, WPARAM wParam, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (rect == nullptr || !MayCall(entry) || !IsFunction(entry->handlers[index])) return;
    Engine& engine = *entry->engine;
    const Value handler = entry->handlers[index];
    const Value* self = entry->thisValue();
    const Value thisValue = self != nullptr ? *self : Value::Null();
    RunPlayerEvent(engine, [&] {
        const Value object = RectangleObject(engine, *rect);
        const Value cells[3] = {Value::Integer(2), Value::Integer(static_cast<std::int64_t>(wParam)), object};
        const int result = CallValue(engine, &thisValue, handler, 3, cells);
        // Read back inside the call: afterwards the engine may be gone.
        LONG* edges[4] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
        const char* names[4] = {"left", "top", "right", "bottom"};
        for (int i = 0; i < 4; ++i) {
            Value member;
            if (ObjectGet(engine, object.as.object, Intern(engine, names[i]), member) && member.tag == TAG_INTEGER)
                *edges[i] = static_cast<LONG>(member.as.integer);
        }
        return result;
    });
}

HWND MainFrameWindow() {
    mainframe::CMainFrame* frame = CurrentFrame();
    return frame != nullptr ? frame->handle() : nullptr;
}

// WM_CLOSE: onQueryClose decides, onClose follows. The main frame closes through its deferred
// close, its previous procedure put back. True when the message is finished with.
bool Close(WindowEntry* entry) {
    Value answer;
    if (CallHandler(entry, kOnQueryClose, {}, &answer) && IsFalse(answer)) return true;
    CallHandler(entry, kOnClose, {});
    if (entry->handle != MainFrameWindow() || entry->handle == nullptr) return false;
    RestoreProcedure(entry);
    PostMessageW(entry->handle, mainframe::kMessageClose, 0, 0);
    return true;
}

// Runs the rules; true when the message is swallowed with `result`.
bool RunRules(WindowEntry* entry, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    TrackMouse(entry, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        if (Close(entry)) {
            result = 0;
            return true;
        }
        break;
    case WM_SIZE:
        CallHandler(entry, kOnSize, {Value::Integer(static_cast<std::int64_t>(wParam)), Value::Integer(LOWORD(lParam)),
                                     Value::Integer(HIWORD(lParam))});
        break;
    case WM_MOVE:
        CallHandler(entry, kOnMove, {Value::Integer(LOWORD(lParam)), Value::Integer(HIWORD(lParam))});
        break;
    case WM_ENTERSIZEMOVE: CallHandler(entry, kOnEnterSizeMove, {}); break;
    case WM_EXITSIZEMOVE: CallHandler(entry, kOnExitSizeMove, {}); break;
    case WM_SIZING: SizingOrMoving(entry, kOnSizing, wParam, lParam); break;
    case WM_MOVING: SizingOrMoving(entry, kOnMoving, wParam, lParam); break;
    case WM_ACTIVATEAPP: CallHandler(entry, wParam ? kOnActivate : kOnDeactivate, {}); break;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU:
        if (MayCall(entry) && IsFunction(entry->handlers[kContextMenuHandler])) {
            CallHandler(entry, kContextMenuHandler, {});
            result = 0;
            return true;
        }
        break;
    case WM_RBUTTONUP:
        // The release is where the movie control opens its own menu: the handler stands for it.
        if (IsFunction(entry->handlers[kContextMenuHandler])) {
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return false;
}

LRESULT Forward(HWND window, WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous != nullptr) return CallWindowProcW(previous, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* entry = FindWindowEntry(window);
    if (entry == nullptr || !entry->subclassed) {
        // The entry went while a later subclass kept the shell's procedure in the chain.
        const auto forward = reinterpret_cast<WNDPROC>(GetPropW(window, kForwardProperty));
        return Forward(window, forward, message, wParam, lParam);
    }
    const WNDPROC previous = entry->previous;
    ++entry->running;
    LRESULT result = 0;
    const bool swallowed = RunRules(entry, message, wParam, lParam, result);
    if (!swallowed) {
        CallHandler(entry, kOnMessage, {Value::Integer(message), Value::Integer(static_cast<std::int64_t>(wParam)),
                                        Value::Integer(static_cast<std::int64_t>(lParam))});
        if (message == WM_NCDESTROY) Retire(entry);
        result = Forward(window, previous, message, wParam, lParam);
    }
    --entry->running;
    FreeWhenUnused(entry);
    return result;
}

} // namespace

WindowEntry* FindWindowEntry(HWND window) {
    for (WindowEntry* entry = buckets[BucketOf(window)]; entry != nullptr; entry = entry->next)
        if (entry->handle == window) return entry;
    return nullptr;
}

WindowEntry* AcquireWindowEntry(Engine& engine, HWND window) {
    if (window == nullptr || !IsWindow(window)) return nullptr;
    if (WindowEntry* entry = FindWindowEntry(window)) return entry->engine == &engine ? entry : nullptr;
    auto* entry = new WindowEntry;
    entry->engine = &engine;
    entry->handle = window;
    // Only the user-interface thread's windows get the shell's procedure (another process's
    // cannot be subclassed at all).
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        RemovePropW(window, kForwardProperty);
        entry->previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ShellWindowProc)));
        entry->subclassed = entry->previous != nullptr;
    }
    WindowEntry*& bucket = buckets[BucketOf(window)];
    entry->next = bucket;
    bucket = entry;
    return entry;
}

void AttachWindowObject(WindowEntry* entry, WindowObject* object) {
    object->entry = entry;
    if (entry != nullptr) entry->objects.push_back(object);
}

void DetachWindowObject(WindowObject* object) {
    WindowEntry* entry = object->entry;
    object->entry = nullptr;
    if (entry == nullptr) return;
    auto& objects = entry->objects;
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    if (!objects.empty()) return;
    Retire(entry);
    FreeWhenUnused(entry);
}

void SetWindowHandler(WindowEntry* entry, WindowHandler index, const Value& handler) {
    if (entry == nullptr || !entry->live()) return;
    if (handler.tag == TAG_FUNCTION) entry->handlers[index] = handler;
}

void ClearWindowHandler(WindowEntry* entry, WindowHandler index) {
    if (entry != nullptr && entry->live()) entry->handlers[index] = Value::Undefined();
}

void MarkWindowHandlers(Engine& engine, const WindowEntry* entry) {
    if (entry == nullptr || entry->engine != &engine) return;
    for (const Value& handler : entry->handlers) MarkValue(engine, handler);
}

} // namespace lumox::objects
