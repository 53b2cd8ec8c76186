// The application object: start-up (InitInstance), the message loop with idle processing
// (OnIdle), message pretranslation and a pump for code that must let messages through while it
// runs, and the exit (ExitInstance). One per process.
#pragma once

#include "framework/com/ole_session.h"
#include "framework/window/frame_window.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace lumox::framework {

class WinApp {
public:
    WinApp();
    WinApp(const WinApp&) = delete;
    WinApp& operator=(const WinApp&) = delete;
    virtual ~WinApp();

    static WinApp* current();

    // InitInstance, then the message loop unless it failed; ExitInstance in both cases. The
    // result is the process exit code.
    int main();

    virtual bool InitInstance() { return true; }
    // The exit code: by default the one WM_QUIT carried.
    virtual int ExitInstance() { return exitCode_; }
    // Called after the queue has emptied, with a count that starts at 0 after each message;
    // true asks for another pass, false waits for the next message. The default frees control
    // modules that have become unused and asks for no further pass.
    virtual bool OnIdle(long count);

    // The loop: idle passes while the queue is empty and OnIdle wants them, then wait. It ends
    // with WM_QUIT and returns ExitInstance().
    int Run();
    // Gets and handles one message; false when it was WM_QUIT.
    bool PumpMessage();
    // Handles every message already queued without waiting. When it meets WM_QUIT it posts it
    // again (so that the outer loop ends too) and returns false.
    bool PumpWaitingMessages();

    // Filters that see every message the loop takes, before PreTranslateMessage, in the order
    // they were added; the first that answers true consumes the message. A filter may add or
    // remove filters (itself too) while it runs: the change holds from the next message.
    using MessageFilter = std::function<bool(MSG&)>;
    // The id that removes the filter; never 0.
    int addMessageFilter(MessageFilter filter);
    // Removes the filter; an unknown id is ignored.
    void removeMessageFilter(int id);

    // The application's keyboard and mouse filter: the windows from the message's target up to
    // the top get PreTranslateMessage in turn, the main window last.
    virtual bool PreTranslateMessage(MSG& message);

    // Starts OLE for hosting ActiveX controls (kept until the application object goes).
    bool enableControlContainer();

    // The main window gets the last word in pretranslation; a main frame ends the loop when it
    // is destroyed.
    void setMainWindow(Window* window);
    Window* mainWindow() const { return Window::fromHandle(mainWindow_); }
    int exitCode() const { return exitCode_; }

private:
    void handle(MSG& message);
    bool filtered(MSG& message);
    static bool restartsIdle(const MSG& message);

    HWND mainWindow_ = nullptr;
    MSG lastMessage_{};
    int exitCode_ = 0;
    std::unique_ptr<OleSession> ole_;
    struct FilterEntry {
        int id;
        std::shared_ptr<MessageFilter> filter;
    };
    std::vector<FilterEntry> filters_;
    int lastFilterId_ = 0;
};

} // namespace lumox::framework
