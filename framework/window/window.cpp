/*
 * Ties a C++ object to a window handle and sends that window's messages to the object.
 * staticWindowProc finds the object through a window property, dispatch records the message and
 * calls windowProc under a guard, and windowProc runs the table's handler or Default. Both create
 * and subclass bind through attach; detach undoes it from unsubclass, from destroy or after
 * WM_NCDESTROY. While CreateWindowExW runs, no property exists yet, so the thread-local
 * creatingWindow tells the procedure which object the first message belongs to.
 */
#include "framework/window/window.h"

#include "framework/core/guard.h"

namespace lumox::framework {

namespace {

const wchar_t kObjectProperty[] = L"Lumox.Window";
// Left on a subclassed window whose procedure could not be restored (someone subclassed it after
// us): the framework procedure then only forwards to the procedure it replaced.
const wchar_t kForwardProperty[] = L"Lumox.ForwardProc";

// The object whose CreateWindowEx is running on this thread; it takes the first message.
thread_local Window* creatingWindow = nullptr;

HINSTANCE executableInstance() { return GetModuleHandleW(nullptr); }

} // namespace

bool Window::registerClass(const ClassSpec& spec) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = spec.style;
    wc.lpfnWndProc = staticWindowProc;
    wc.hInstance = spec.instance ? spec.instance : executableInstance();
    wc.hIcon = spec.icon;
    wc.hIconSm = spec.smallIcon;
    wc.hCursor = spec.cursor ? spec.cursor : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = spec.background;
    wc.lpszClassName = spec.name;
    // A name that is already registered counts as success, but the earlier class keeps its
    // settings and the new spec is not applied.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Derived parts are already gone here, so messages sent by this destroy reach Window's own
// windowProc and onFinalMessage, not an override.
Window::~Window() { destroy(); }

Window* Window::fromHandle(HWND window) {
    return window ? static_cast<Window*>(GetPropW(window, kObjectProperty)) : nullptr;
}

bool Window::create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                    const RECT& rect, HWND parentOrOwner, HMENU menuOrId, HINSTANCE instance) {
    if (hwnd_) return false;
    // Saved and restored because a handler running inside CreateWindowExW may itself create a
    // window on this thread.
    Window* outer = creatingWindow;
    creatingWindow = this;
    HWND window = CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parentOrOwner,
                                  menuOrId, instance ? instance : executableInstance(), nullptr);
    creatingWindow = outer;
    if (!window) {
        hwnd_ = nullptr; // a window that failed in WM_CREATE has been destroyed already
        return false;
    }
    // For a class made by registerClass, the first message has already attached this object and
    // hwnd_ equals the new handle. For a system class hwnd_ is still null, so the procedure is
    // replaced now.
    if (hwnd_ != window && !subclass(window)) { // a class with a procedure of its own
        DestroyWindow(window);
        return false;
    }
    created_ = true;
    return true;
}

bool Window::subclass(HWND window) {
    if (hwnd_ || !IsWindow(window) || fromHandle(window)) return false;
    // The property must be in place before the procedure is swapped, so that staticWindowProc
    // finds the object from its first message on.
    attach(window);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(staticWindowProc)));
    return true;
}

void Window::unsubclass() {
    if (!hwnd_ || !previous_) return;
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC));
    // The old procedure can go back only while ours is still the outermost. Otherwise writing it
    // would cut the later subclasser out of the chain, so that one keeps calling staticWindowProc,
    // which forwards.
    if (current == staticWindowProc) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    } else {
        SetPropW(hwnd_, kForwardProperty, reinterpret_cast<HANDLE>(previous_));
    }
    detach();
}

void Window::destroy() {
    if (!hwnd_) return;
    if (created_) {
        DestroyWindow(hwnd_); // WM_NCDESTROY detaches
        if (hwnd_) detach();  // the window belonged to another thread
    } else {
        unsubclass();
    }
}

void Window::attach(HWND window) {
    hwnd_ = window;
    SetPropW(window, kObjectProperty, this);
}

void Window::detach() {
    RemovePropW(hwnd_, kObjectProperty);
    hwnd_ = nullptr;
    previous_ = nullptr;
    created_ = false;
}

LRESULT Window::Default() {
    if (previous_) return CallWindowProcW(previous_, hwnd_, current_.message, current_.wParam, current_.lParam);
    return DefWindowProcW(hwnd_, current_.message, current_.wParam, current_.lParam);
}

LRESULT Window::defaultFor(UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous_) return CallWindowProcW(previous_, hwnd_, message, wParam, lParam);
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Window::moveTo(const RECT& rect) {
    MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

bool Window::PreTranslateMessage(MSG&) { return false; }

bool Window::translateAccelerator(MSG&) { return false; }

LRESULT Window::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto* handler = handlers_.find(message)) return (*handler)(wParam, lParam);
    return Default();
}

LRESULT Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers can send further messages to the same window and re-enter dispatch. Restoring the
    // outer message afterwards lets a later Default() in the first handler still process its own
    // message.
    const CurrentMessage outer = current_;
    current_ = {message, wParam, lParam};
    const HWND window = hwnd_;
    // Cleared only when windowProc returns, which tells a throw apart from a handler that returned
    // 0.
    bool failed = true;
    LRESULT result = guarded("window procedure", LRESULT(0), [&] {
        LRESULT r = windowProc(message, wParam, lParam);
        failed = false;
        return r;
    });
    if (failed) {
        // A handler that threw: creation fails, anything else gets its default processing so that
        // (for example) a paint is still validated.
        if (message == WM_CREATE) result = -1;
        else if (message == WM_NCCREATE) result = FALSE;
        else if (hwnd_) result = guarded("default window procedure", LRESULT(0), [&] { return Default(); });
    }
    current_ = outer;
    // Detaching waits until the handlers and the default processing are done, since both may need
    // hwnd_ and previous_. The comparison skips this when a handler has already unbound the
    // object.
    if (message == WM_NCDESTROY && hwnd_ == window && hwnd_) {
        detach();
        guarded("final window message", 0, [&] {
            onFinalMessage();
            return 0;
        });
    }
    return result;
}

LRESULT CALLBACK Window::staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* self = fromHandle(window);
    // Once the pending object has a handle it claims no further window, so a window created by one
    // of its handlers is not mistaken for it.
    if (!self && creatingWindow && !creatingWindow->hwnd_) {
        self = creatingWindow;
        self->attach(window);
    }
    if (self) return self->dispatch(message, wParam, lParam);
    // No object is bound, but a procedure left by unsubclass must still run. The property is
    // removed with the window's last message, after its value has been read.
    if (auto forward = reinterpret_cast<WNDPROC>(GetPropW(window, kForwardProperty))) {
        if (message == WM_NCDESTROY) RemovePropW(window, kForwardProperty);
        return CallWindowProcW(forward, window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace lumox::framework
