// Windows, subclassing, the frame's layout, pretranslation, modal dialogs and the application's
// message loop with its idle passes.
#include "test_support.h"

#include "framework/app/win_app.h"
#include "framework/handles/unique_handle.h"
#include "framework/window/dialog.h"
#include "framework/window/frame_window.h"
#include "framework/window/window.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>
#include <thread>
#include <vector>

using namespace lumox::framework;

namespace {

const wchar_t kClass[] = L"LumoxFrameworkTestWindow";

// The ASSERTs can only leave this helper, not the test that called it, so a failed registration
// shows up again when that test creates its window.
void registerTestClass() {
    Window::ClassSpec spec;
    spec.name = kClass;
    spec.icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // This is a different picture from the big icon, so the class test can tell that the small
    // icon came from this field.
    spec.smallIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
    ASSERT_TRUE(Window::registerClass(spec));
    ASSERT_TRUE(Window::registerClass(spec)); // a second registration is harmless
}

RECT rect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

using test::childRect;
using test::sameRect;

TEST(Window, ClassHasIconsAndHandlersSeeTheirMessages) {
    registerTestClass();
    Window window;
    int seen = 0;
    window.on(WM_APP, [&](WPARAM w, LPARAM l) {
        // Adding both parameters shows that each one arrives: 2 and 3 give 5. The 99 returned
        // below must come back out of SendMessageW.
        seen += static_cast<int>(w + l);
        return LRESULT(99);
    });
    ASSERT_TRUE(window.create(kClass, L"test", WS_OVERLAPPEDWINDOW, 0, rect(0, 0, 200, 100), nullptr));
    EXPECT_EQ(Window::fromHandle(window.handle()), &window);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.handle(), GCLP_HICONSM)),
              LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION)));
    EXPECT_EQ(SendMessageW(window.handle(), WM_APP, 2, 3), 99);
    EXPECT_EQ(seen, 5);
    // The handle is saved first because the object's own copy is null after destroy(), and
    // IsWindow needs the old value.
    HWND handle = window.handle();
    window.destroy();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.handle(), nullptr);
    window.destroy(); // once only
}

TEST(Window, ExceptionsStopAtTheWindowProcedure) {
    registerTestClass();
    Window window;
    window.on(WM_APP, [](WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("handler failed"); });
    window.on(WM_PAINT, [](WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("paint failed"); });
    // The window must be visible, or UpdateWindow would have no paint to deliver to the throwing
    // handler.
    ASSERT_TRUE(window.create(kClass, L"", WS_POPUP | WS_VISIBLE, 0, rect(0, 0, 50, 50), nullptr));
    EXPECT_EQ(SendMessageW(window.handle(), WM_APP, 0, 0), 0);
    // The failed paint still gets its default processing, so the window is validated.
    UpdateWindow(window.handle());
    EXPECT_FALSE(GetUpdateRect(window.handle(), nullptr, FALSE));

    Window failing;
    // A throw during WM_CREATE has to come out as a failed create() with no handle left behind,
    // not as an exception in the caller.
    failing.on(WM_CREATE, [](WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("create failed"); });
    EXPECT_FALSE(failing.create(kClass, L"", WS_POPUP, 0, rect(0, 0, 50, 50), nullptr));
    EXPECT_EQ(failing.handle(), nullptr);
}

TEST(Window, SubclassesAWindowItDidNotCreate) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    // The procedure's address is kept so that the test can check that exactly this one is put back
    // when the object goes.
    const LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    std::vector<std::wstring> texts;
    {
        Window window;
        window.on(WM_SETTEXT, [&](WPARAM, LPARAM l) {
            texts.push_back(reinterpret_cast<const wchar_t*>(l));
            return window.Default(); // the edit's own procedure stores the text
        });
        ASSERT_TRUE(window.subclass(edit));
        // The refused temporary dies at the end of this statement. The texts recorded below show
        // that its end did not detach the first object.
        EXPECT_FALSE(Window().subclass(edit)); // one object per window
        SetWindowTextW(edit, L"one");
        wchar_t buffer[16];
        GetWindowTextW(edit, buffer, 16);
        EXPECT_STREQ(buffer, L"one");
    } // the object goes: the edit gets its procedure back and lives on
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
    SetWindowTextW(edit, L"two");
    // Only "one" was recorded, since "two" was set after the object had gone.
    EXPECT_EQ(texts, std::vector<std::wstring>{L"one"});

    Window window;
    ASSERT_TRUE(window.subclass(edit));
    DestroyWindow(edit); // destroyed by its creator: the object lets go
    EXPECT_EQ(window.handle(), nullptr);
}

// These are globals because a window procedure is a plain function and cannot capture a test's
// local variables.
WNDPROC outerPrevious = nullptr;
int outerSeen = 0;
LRESULT CALLBACK outerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) ++outerSeen;
    return CallWindowProcW(outerPrevious, window, message, wParam, lParam);
}

// Someone subclassed the window after us: letting go must not cut them or the window's own
// procedure off.
TEST(Window, LettingGoUnderAnotherSubclassKeepsTheChainWhole) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    int ourSeen = 0;
    {
        Window window;
        window.on(WM_SETTEXT, [&](WPARAM, LPARAM) {
            ++ourSeen;
            return window.Default();
        });
        ASSERT_TRUE(window.subclass(edit));
        // The saved address is the procedure our object installed, so a message now runs from
        // outerSubclass to our object and on to the edit.
        outerPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(outerSubclass)));
        SetWindowTextW(edit, L"one");
    }
    // Our object is gone, but outerSubclass still calls the address it saved. That address must go
    // on leading to the edit's own procedure, or the text would not be stored.
    SetWindowTextW(edit, L"two");
    wchar_t buffer[16];
    GetWindowTextW(edit, buffer, 16);
    EXPECT_STREQ(buffer, L"two");
    EXPECT_GT(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0); // only the edit's own procedure answers
    // The outer procedure saw both "one" and "two", while our handler saw only "one", the text set
    // during its object's life.
    EXPECT_EQ(outerSeen, 2);
    EXPECT_EQ(ourSeen, 1);
    DestroyWindow(edit);
}

// A frame with one static child as its view, which records the command ids it receives. The child
// is made in onCreated because it needs the frame's handle as its parent.
class TestFrame : public FrameWindow {
public:
    Window view;
    std::vector<UINT> commands;
    bool onCreated() override {
        on(WM_COMMAND, [this](WPARAM w, LPARAM) {
            commands.push_back(LOWORD(w));
            return LRESULT(0);
        });
        // For a child window the menu argument carries the control id, here 7. The 1 by 1 size is
        // a placeholder, as setView lays the child out at once.
        if (!view.create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, rect(0, 0, 1, 1), handle(),
                         reinterpret_cast<HMENU>(7)))
            return false;
        setView(&view);
        return true;
    }
};

TEST(FrameWindow, OwnerStatusBarAndLayout) {
    registerTestClass();
    // Declared before the frame, so it is destroyed after it. Destroying an owner first would take
    // the owned frame's window down with it.
    UniqueWindow owner(CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    TestFrame frame;
    ASSERT_TRUE(frame.createFrame(kClass, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_APPWINDOW,
                                  rect(50, 50, 400, 300), owner.get()));
    EXPECT_EQ(GetWindow(frame.handle(), GW_OWNER), owner.get());
    // The id is written out, so a change to kStatusBarId fails here.
    HWND bar = GetDlgItem(frame.handle(), 0xE801);
    ASSERT_EQ(bar, frame.statusBar());
    wchar_t className[64];
    GetClassNameW(bar, className, 64);
    EXPECT_STREQ(className, STATUSCLASSNAMEW);
    EXPECT_FALSE(IsWindowVisible(bar)); // created hidden

    RECT client;
    GetClientRect(frame.handle(), &client);
    EXPECT_TRUE(sameRect(client, childRect(frame.view.handle()))) << "the view fills the client area";

    frame.showStatusBar(true);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT barRect = childRect(bar);
    RECT viewRect = childRect(frame.view.handle());
    EXPECT_EQ(viewRect.top, 0);
    EXPECT_EQ(viewRect.bottom, barRect.top);
    EXPECT_EQ(barRect.bottom, client.bottom);
    EXPECT_EQ(viewRect.right, client.right);

    // SetWindowPos sends WM_SIZE before it returns, so the new layout can be checked without
    // pumping messages.
    SetWindowPos(frame.handle(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(frame.handle(), &client);
    EXPECT_EQ(childRect(frame.view.handle()).right, client.right);
    EXPECT_EQ(childRect(frame.view.handle()).bottom, childRect(bar).top);

    frame.showStatusBar(false);
    // The client rectangle read after the resize still holds, since hiding the bar changes the
    // view's size and not the frame's.
    EXPECT_TRUE(sameRect(client, childRect(frame.view.handle())));
}

// A control stand-in for pretranslation: records the keys it was offered.
class KeyTaker : public Window {
public:
    // The list holds each key offered, claimed or not. Only F6 is claimed, so a key that should
    // have stopped at the accelerator table would show up here.
    std::vector<WPARAM> offered;
    bool translateAccelerator(MSG& message) override {
        offered.push_back(message.wParam);
        return message.wParam == VK_F6;
    }
};

TEST(FrameWindow, AcceleratorsFirstThenTheActiveControl) {
    registerTestClass();
    WinApp app;
    TestFrame frame;
    ASSERT_TRUE(frame.createFrame(kClass, L"", WS_OVERLAPPEDWINDOW, 0, rect(0, 0, 300, 200), nullptr));
    // Without modifier flags the entry matches plain F5 and sends command 500.
    ACCEL accel{FVIRTKEY, VK_F5, 500};
    UniqueAccelerators table(CreateAcceleratorTableW(&accel, 1));
    frame.setAccelerators(table.get());
    KeyTaker control;
    ASSERT_TRUE(control.create(L"STATIC", L"", WS_CHILD, 0, rect(0, 0, 10, 10), frame.handle(), nullptr));
    frame.setActiveControl(&control);
    app.setMainWindow(&frame);

    // Both keys go to the view, not the frame, so pretranslation must work for a child's messages.
    // F5 is in the table and becomes WM_COMMAND 500 on the frame; F6 is not, so it goes on to the
    // control.
    PostMessageW(frame.view.handle(), WM_KEYDOWN, VK_F5, 0);
    PostMessageW(frame.view.handle(), WM_KEYDOWN, VK_F6, 0);
    ASSERT_TRUE(app.PumpWaitingMessages());
    EXPECT_EQ(frame.commands, std::vector<UINT>{500});
    EXPECT_EQ(control.offered, std::vector<WPARAM>{VK_F6}); // F5 never reached the control

    frame.destroy(); // the main frame's end is the loop's end
    MSG m;
    // The whole queue is drained because WM_QUIT comes out only after the other posted messages.
    // Removing it also keeps it from ending a later test's loop.
    bool quit = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) quit = quit || m.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

class NameDialog : public Dialog {
public:
    std::wstring entered;
    NameDialog() : Dialog(GetModuleHandleW(nullptr), 100) {}
    bool onInitDialog() override {
        SetWindowTextW(item(1001), L"Gr\u00fc\u00dfe");
        // Posted, not sent, so the command runs in the modal loop after initialization has
        // finished. No handler is set for IDOK, so it ends in onOK below.
        PostMessageW(handle(), WM_COMMAND, IDOK, 0);
        return true;
    }
    void onOK() override {
        wchar_t text[64];
        GetWindowTextW(item(1001), text, 64);
        entered = text;
        endDialog(IDOK);
    }
};

TEST(Dialog, RunsModallyFromTheTemplate) {
    NameDialog dialog;
    EXPECT_EQ(dialog.doModal(nullptr), IDOK);
    EXPECT_EQ(dialog.entered, L"Gr\u00fc\u00dfe");
    EXPECT_EQ(dialog.handle(), nullptr);

    class Cancelled : public Dialog {
    public:
        Cancelled() : Dialog(GetModuleHandleW(nullptr), 100) {
            // A command handler takes precedence over onOK, so the posted IDOK throws here and
            // does not close the dialog. The IDCANCEL posted after it must still be handled, which
            // makes the result IDCANCEL.
            onCommand(IDOK, [] { throw std::runtime_error("never leaves the dialog procedure"); });
        }
        bool onInitDialog() override {
            PostMessageW(handle(), WM_COMMAND, IDOK, 0);
            PostMessageW(handle(), WM_COMMAND, IDCANCEL, 0);
            return true;
        }
    } cancelled;
    EXPECT_EQ(cancelled.doModal(nullptr), IDCANCEL);

    Dialog missing(GetModuleHandleW(nullptr), 4242);
    EXPECT_EQ(missing.doModal(nullptr), -1);
}

// Records idle passes; the first round stops at count 2, the second ends the loop.
class IdleApp : public WinApp {
public:
    std::vector<long> counts;
    // A manual-reset event stays set, so the poster sees it even if it starts waiting after the
    // first round is over.
    HANDLE firstRoundOver = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~IdleApp() override { CloseHandle(firstRoundOver); }
    bool OnIdle(long count) override {
        WinApp::OnIdle(count);
        counts.push_back(count);
        // Returning false ends the idle passes until another message arrives. The three passes so
        // far had counts 0, 1 and 2.
        if (counts.size() == 3) {
            SetEvent(firstRoundOver);
            return false;
        }
        // The fourth pass follows the poster's message and ends the loop with exit code 7, which
        // Run() must return.
        if (counts.size() == 4) {
            PostQuitMessage(7);
            return false;
        }
        return true;
    }
};

TEST(WinApp, IdleRunsAfterTheQueueEmptiesAndAgainAfterTheNextMessage) {
    IdleApp app;
    const DWORD mainThread = GetCurrentThreadId();
    PostThreadMessageW(mainThread, WM_APP, 0, 0);
    std::thread poster([&] {
        WaitForSingleObject(app.firstRoundOver, 10000);
        Sleep(200); // the loop is waiting now; it must not have run idle passes meanwhile
        PostThreadMessageW(mainThread, WM_APP, 0, 0);
    });
    EXPECT_EQ(app.Run(), 7);
    poster.join();
    // The last 0 shows that the count started again after the second message. Had idle passes gone
    // on during the wait, the fourth entry would have been 3.
    EXPECT_EQ(app.counts, (std::vector<long>{0, 1, 2, 0}));
}

// A failed start still gets its exit (an installation hook's run ends this way), also when the
// start-up threw.
TEST(WinApp, ExitInstanceRunsAfterAFailedStart) {
    class FailingApp : public WinApp {
    public:
        bool throws = false;
        int exits = 0;
        bool InitInstance() override {
            if (throws) throw std::runtime_error("start-up failed");
            return false;
        }
        // The counter is part of the exit code: 41 after the first run and 42 after the second
        // prove one exit for each failed start.
        int ExitInstance() override { return 40 + ++exits; }
    };
    FailingApp app;
    EXPECT_EQ(app.main(), 41);
    app.throws = true;
    EXPECT_EQ(app.main(), 42);
}

TEST(WinApp, PumpHandlesWaitingMessagesAndPostsQuitAgain) {
    registerTestClass();
    WinApp app;
    Window window;
    int handled = 0;
    window.on(WM_APP, [&](WPARAM, LPARAM) {
        ++handled;
        return LRESULT(0);
    });
    ASSERT_TRUE(window.create(kClass, L"", WS_POPUP, 0, rect(0, 0, 10, 10), nullptr));
    PostMessageW(window.handle(), WM_APP, 0, 0);
    PostMessageW(window.handle(), WM_APP, 0, 0);
    // A single call must handle both messages, not just the first.
    EXPECT_TRUE(app.PumpWaitingMessages());
    EXPECT_EQ(handled, 2);

    PostQuitMessage(3);
    EXPECT_FALSE(app.PumpWaitingMessages());
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)); // the quit is waiting for the outer loop
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    // The exit code has to survive being posted again, or the outer loop would end with the wrong
    // result.
    EXPECT_EQ(m.wParam, 3u);
}

// Filters see every message before pretranslation and dispatch; the first that answers true
// consumes it; one that removes itself while it runs is gone from the next message.
TEST(WinApp, MessageFiltersSeeEveryMessageFirstAndCanBeRemoved) {
    registerTestClass();
    WinApp app;
    Window window;
    std::vector<std::string> seen;
    window.on(WM_APP, [&](WPARAM wParam, LPARAM) {
        seen.push_back("window " + std::to_string(wParam));
        return LRESULT(0);
    });
    ASSERT_TRUE(window.create(kClass, L"", WS_POPUP, 0, rect(0, 0, 10, 10), nullptr));
    int once = 0;
    once = app.addMessageFilter([&](MSG& m) {
        if (m.message != WM_APP) return false;
        seen.push_back("once " + std::to_string(m.wParam));
        app.removeMessageFilter(once);
        return false;
    });
    const int consumer = app.addMessageFilter([&](MSG& m) {
        if (m.message != WM_APP) return false;
        seen.push_back("consumer " + std::to_string(m.wParam));
        return m.wParam == 1;
    });
    EXPECT_NE(once, 0);
    EXPECT_NE(once, consumer);
    for (WPARAM n : {1, 2}) PostMessageW(window.handle(), WM_APP, n, 0);
    EXPECT_TRUE(app.PumpWaitingMessages());
    EXPECT_EQ(seen, (std::vector<std::string>{"once 1", "consumer 1", "consumer 2", "window 2"}));

    seen.clear();
    app.removeMessageFilter(consumer);
    app.removeMessageFilter(12345);  // unknown: ignored
    PostMessageW(window.handle(), WM_APP, 1, 0);
    EXPECT_TRUE(app.PumpWaitingMessages());
    EXPECT_EQ(seen, std::vector<std::string>{"window 1"});
}

} // namespace
