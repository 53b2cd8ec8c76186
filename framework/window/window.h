// The base of every framework window: class registration, creation, a handler per message, and
// subclassing of a window someone else created (such as a control's window). The object finds its
// window through a window property, so it works for any window class.
#pragma once

#include "framework/window/message_handlers.h"

#include <windows.h>

namespace lumox::framework {

class Window {
public:
    struct ClassSpec {
        const wchar_t* name = nullptr;
        HINSTANCE instance = nullptr; // null: the executable
        HICON icon = nullptr;
        HICON smallIcon = nullptr;
        HCURSOR cursor = nullptr; // null: the arrow
        HBRUSH background = nullptr;
        UINT style = 0;
    };
    // Registers a class whose windows are framework windows. Registering a name again is fine.
    static bool registerClass(const ClassSpec& spec);

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys a window this object created; gives a subclassed window back its procedure.
    virtual ~Window();

    // Creates the window (a system class is subclassed after creation). `parentOrOwner` is the
    // owner of a top-level window; `menuOrId` the child id of a child window.
    bool create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                const RECT& rect, HWND parentOrOwner, HMENU menuOrId = nullptr,
                HINSTANCE instance = nullptr);
    // Routes the messages of a window this program did not create through this object.
    bool subclass(HWND window);
    void unsubclass();
    // DestroyWindow for a created window, unsubclass for a subclassed one; exactly once.
    void destroy();

    HWND handle() const { return hwnd_; }
    static Window* fromHandle(HWND window);

    void on(UINT message, MessageHandlers::Handler handler) { handlers_.set(message, std::move(handler)); }
    // The default processing of the message being handled: the previous procedure of a
    // subclassed window, DefWindowProc otherwise.
    LRESULT Default();
    // The same default processing for another message, bypassing this object's handlers (so a
    // subclassed window's own procedure gets it directly).
    LRESULT defaultFor(UINT message, WPARAM wParam, LPARAM lParam);

    // Moves the window within its parent (a control overrides this to tell its object).
    virtual void moveTo(const RECT& rect);
    // Keyboard and mouse messages on their way to this window or its children; true = consumed.
    virtual bool PreTranslateMessage(MSG& message);
    // The accelerators of an active object inside this window; true = consumed.
    virtual bool translateAccelerator(MSG& message);

protected:
    // Looks the message up in the handler table; default processing when there is none.
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the last message (WM_NCDESTROY), when the window handle is gone.
    virtual void onFinalMessage() {}

private:
    static LRESULT CALLBACK staticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void attach(HWND window);
    void detach();

    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    HWND hwnd_ = nullptr;
    WNDPROC previous_ = nullptr; // set for a subclassed window
    bool created_ = false;
    CurrentMessage current_;
    MessageHandlers handlers_;
};

} // namespace lumox::framework
