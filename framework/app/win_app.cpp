#include "framework/app/win_app.h"

#include "framework/activex/control_module.h"
#include "framework/core/guard.h"

namespace lumox::framework {

namespace {
WinApp* theApp = nullptr;
constexpr UINT kSystemTimer = 0x0118; // caret blinking and the like: not user activity
}

WinApp::WinApp() {
    if (!theApp) theApp = this;
}

WinApp::~WinApp() {
    if (theApp == this) theApp = nullptr;
}

WinApp* WinApp::current() { return theApp; }

int WinApp::main() {
    if (!guarded("InitInstance", false, [&] { return InitInstance(); })) {
        return guarded("ExitInstance", exitCode_, [&] { return ExitInstance(); });
    }
    return Run();
}

bool WinApp::OnIdle(long count) {
    if (count == 0) ControlModule::freeUnused();
    return false;
}

int WinApp::Run() {
    bool idle = true;
    long idleCount = 0;
    MSG peeked;
    for (;;) {
        while (idle && !PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            // An OnIdle that throws counts as false, so it ends the idle passes instead of being
            // called again at once.
            if (!guarded("OnIdle", false, [&] { return OnIdle(idleCount++); })) idle = false;
        }
        do {
            if (!PumpMessage()) return guarded("ExitInstance", exitCode_, [&] { return ExitInstance(); });
            // Paint and system timer messages leave the idle state alone; otherwise a blinking
            // caret would start a new idle round at every blink.
            if (restartsIdle(lastMessage_)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

bool WinApp::PumpMessage() {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives -1 on an error, which also ends the loop but leaves exitCode_ as it was,
    // since no WM_QUIT was read.
    if (got == 0 || got == -1) {
        if (got == 0) exitCode_ = static_cast<int>(message.wParam);
        return false;
    }
    lastMessage_ = message;
    handle(message);
    return true;
}

bool WinApp::PumpWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        handle(message);
    }
    return true;
}

void WinApp::handle(MSG& message) {
    if (filtered(message)) return;
    if (PreTranslateMessage(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int WinApp::addMessageFilter(MessageFilter filter) {
    filters_.push_back({++lastFilterId_, std::make_shared<MessageFilter>(std::move(filter))});
    return lastFilterId_;
}

void WinApp::removeMessageFilter(int id) {
    std::erase_if(filters_, [id](const FilterEntry& entry) { return entry.id == id; });
}

bool WinApp::filtered(MSG& message) {
    if (filters_.empty()) return false;
    // A snapshot: a filter that changes the list while it runs leaves this pass intact.
    const std::vector<FilterEntry> snapshot = filters_;
    return guarded("message filter", false, [&] {
        for (const FilterEntry& entry : snapshot) {
            if ((*entry.filter)(message)) return true;
        }
        return false;
    });
}

bool WinApp::restartsIdle(const MSG& message) {
    return message.message != WM_PAINT && message.message != kSystemTimer;
}

bool WinApp::PreTranslateMessage(MSG& message) {
    return guarded("PreTranslateMessage", false, [&] {
        const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                           (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
        if (!input) return false;
        const HWND top = mainWindow_;
        for (HWND window = message.hwnd; window; window = GetParent(window)) {
            if (Window* object = Window::fromHandle(window); object && object->PreTranslateMessage(message)) {
                return true;
            }
            // The main window has just had its turn here; going on to the call after the loop
            // would ask it twice.
            if (window == top) return false;
        }
        Window* main = mainWindow();
        return main && main->PreTranslateMessage(message);
    });
}

void WinApp::setMainWindow(Window* window) {
    // The old frame is switched off first, so destroying it later does not end the loop. Setting
    // the same frame again still ends with the flag on.
    if (auto* old = dynamic_cast<FrameWindow*>(mainWindow())) old->setQuitsOnDestroy(false);
    mainWindow_ = window ? window->handle() : nullptr;
    if (auto* frame = dynamic_cast<FrameWindow*>(window)) frame->setQuitsOnDestroy(true);
}

bool WinApp::enableControlContainer() {
    if (!ole_) ole_ = std::make_unique<OleSession>();
    return ole_->ok();
}

} // namespace lumox::framework
