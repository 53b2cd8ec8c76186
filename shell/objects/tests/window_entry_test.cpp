// The Window entries under Wine: objects of one handle sharing their entry and handlers, `this`
// after its object goes, windows of another process and dead windows, a handler that deletes its
// own object, the end of the context with handlers and timers set, and the procedure's rules.
#include "shell/objects/tests/shell_objects_fixture.h"
#include "shell/objects/window_class.h"
#include "shell/objects/window_entry.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/heap/heap.h"

#include <thread>

namespace lumox::objects {
namespace {

class WindowEntryTest : public ShellObjectsTest {
protected:
    WNDPROC procedure() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(frameWindow(), GWLP_WNDPROC)); }
    void resizeFrame(int width) {
        SetWindowPos(frameWindow(), nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TEST_F(WindowEntryTest, ObjectsOfOneHandleShareAnEntry) {
    const WNDPROC original = procedure();
    Eval("var a = new Window(" + hex(frameWindow()) + "); a.tag = 'A';"
         "a.onSize = function(type, w, h) { trace('size ' + this.tag + ' ' + w); };"
         "var b = Window(" + hex(frameWindow()) + "); b.tag = 'B';"
         "trace(b.onSize == a.onSize); trace(b.onClose === null); trace(a.handle == b.handle);"
         "b.onClose = 5; trace(b.onClose === null); trace(String(a));");
    EXPECT_EQ(Traced(), "true|true|true|true|[object Window]");
    EXPECT_NE(procedure(), original);

    trace.texts.clear();
    resizeFrame(401);
    EXPECT_EQ(Traced().substr(0, 7), "size B ");  // `this` is the most recent object

    // b deleted and collected: a carries the events on, and is `this` now.
    Eval("delete b;");
    trace.texts.clear();
    resizeFrame(402);
    EXPECT_EQ(Traced().substr(0, 7), "size A ");

    // Both gone: the procedure is back, and a new object has no handlers.
    Eval("delete a;");
    EXPECT_EQ(procedure(), original);
    Eval("var c = new Window(" + hex(frameWindow()) + "); trace(c.onSize === null); delete c;");
    EXPECT_EQ(Traced(), "true");
    EXPECT_EQ(procedure(), original);

    Eval("trace(Window(12345) === null); trace(new Window(12345) === null); trace(Window('x') === null);"
         "trace(Window() === null);");
    EXPECT_EQ(Traced(), "true|true|true|true");
}

TEST_F(WindowEntryTest, MembersOfAWindow) {
    Eval("var child = Window.create('BUTTON'); child.caption = 'Child'; trace(child.caption);"
         "trace(child.left + ',' + child.top + ',' + child.width + ',' + child.height);"
         "child.left = 5; child.width = 50; child.top = 'x';"
         "trace(child.left + ',' + child.top + ',' + child.width + ',' + child.height);"
         "child.move(10, 20, 110, 60); trace(child.left + ',' + child.top + ',' + child.width + ',' + child.height);"
         "child.move(undefined, 30); trace(child.left + ',' + child.top + ',' + child.width + ',' + child.height);"
         "var r = child.clientRect; trace(r.width + 'x' + r.height);"
         "trace(child.visible); child.hide(); trace(child.visible); child.show(); trace(child.visible);"
         "child.enable = false; trace(child.enable); child.enable = true;"
         "child.modifyStyle(0, 0x8000000); trace((child.handle > 0) + ' ' + child.enable);"
         "child.modifyStyle(0x8000000); trace(child.enable);"
         "var kids = getMainWnd().getChildren(); var found = false;"
         "for (var i = 0; i < kids.length; i++) if (kids[i].handle == child.handle) found = true; trace(found);"
         "trace(getMainWnd().windowState); getMainWnd().windowState = 'MINIMIZED'; trace(getMainWnd().windowState);"
         "getMainWnd().windowState = 'normal'; getMainWnd().windowState = 'bogus'; trace(getMainWnd().windowState);");
    EXPECT_EQ(Traced(), "Child|0,0,200,20|5,0,50,20|10,20,100,40|10,30,100,30|100x30|true|false|true|false|true false|true|true|"
                        "normal|minimized|normal");
    SetWindowTextA(frameWindow(), "Objects Title");
    Eval("var named = Window.getWindowsByName('objects title'); trace(named.length);"
         "trace(named[0].handle == " + hex(frameWindow()) + "); trace(Window.getWindowsByName().length > 1);"
         "trace(Window.find('LumoxMainFrame', 'Objects Title').handle == " + hex(frameWindow()) + ");"
         "trace(Window.find(5, 'Objects Title').handle == " + hex(frameWindow()) + ");");
    EXPECT_EQ(Traced(), "1|true|true|true|true");
}

TEST_F(WindowEntryTest, SlidesAndAnimation) {
    Eval("var w = getMainWnd(); var moves = new Array();"
         "w.onMove = function(x, y) { moves.push(x + ',' + y); };");
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    Eval("w.fly(0, 0, true, 0); trace(w.left + w.width); trace(w.top + w.height);");
    EXPECT_EQ(Traced(), std::to_string(area.right) + "|" + std::to_string(area.bottom));
    Eval("w.fly(7, 9, true, 0); var a = w.left + ',' + w.top; w.fly(3, 2, true, 0); trace(a == w.left + ',' + w.top);"
         "trace(w.left == " + std::to_string(area.left) + ");");
    EXPECT_EQ(Traced(), "true|true");
    // fly2 passes through the points of the slide: from (0, 0) one pixel right a step.
    Eval("moves = new Array(); w.fly2(0, 0, 20, 10, 0); trace(moves.length > 0); trace(w.left + ',' + w.top);");
    EXPECT_EQ(Traced(), "true|20,10");
    Eval("w.fly2(0, 0, 20, 10); w.fly2(1, 2, 3, 4, 'x'); trace(w.left + ',' + w.top);");
    EXPECT_EQ(Traced(), "20,10");
    Eval("trace(w.animate(100, $AW_HIDE | $AW_BLEND)); trace(w.visible); trace(w.animate('x', 1)); w.show();");
    EXPECT_EQ(Traced(), "true|false|false");
}

TEST_F(WindowEntryTest, ProcedureRules) {
    Eval("var w = new Window(" + hex(frameWindow()) + ");"
         "w.onMove = function(x, y) { trace('move ' + x + ' ' + y); };"
         "w.onSizing = function(edge, r) { trace('sizing ' + edge); if (r.bottom > 200) r.bottom = 200; r.left = 'x'; };"
         "w.onMoving = function(edge, r) { r.top = r.top + 1; };"
         "w.onMessage = function(m, wp, lp) { if (m == 0x401) trace('message ' + wp + ' ' + lp); };"
         "w.onActivate = function() { trace('activate'); };"
         "w.onDeactivate = function() { trace('deactivate'); };");
    trace.texts.clear();
    SendMessageW(frameWindow(), WM_MOVE, 0, MAKELPARAM(0xFFFB, 7));
    EXPECT_EQ(Traced(), "move 65531 7");

    trace.texts.clear();
    RECT rect{10, 20, 300, 400};
    SendMessageW(frameWindow(), WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(Traced(), "sizing 6");
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_EQ(rect.left, 10);  // a member that is no integer is not written back
    SendMessageW(frameWindow(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, 21);

    trace.texts.clear();
    SendMessageW(frameWindow(), WM_USER + 1, 5, 6);
    SendMessageW(frameWindow(), WM_ACTIVATEAPP, 1, 0);
    SendMessageW(frameWindow(), WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(Traced(), "message 5 6|activate|deactivate");

    // A handler that throws still lets the message reach the frame; its error goes to the trace.
    Eval("w.onMessage = function(m) { if (m == 0xC) throw 'thrown'; };");
    trace.texts.clear();
    SetWindowTextA(frameWindow(), "Passed on");
    char text[32] = {};
    GetWindowTextA(frameWindow(), text, sizeof text);
    EXPECT_STREQ(text, "Passed on");
    EXPECT_NE(Traced().find("thrown"), std::string::npos) << Traced();
}

TEST_F(WindowEntryTest, ContextMenuHandlerSwallowsRightButton) {
    Eval("var w = new Window(" + hex(frameWindow()) + ");"
         "w.onMessage = function(m) { if (m == 0x204 || m == 0x7B) trace('seen ' + m); };");
    // The context-menu handler has no property: set it as the movie control's object will.
    Eval("menu = function() { trace('menu'); };");
    const Value window = engine().globals.cells[Intern(engine(), "w")];
    const Value menu = engine().globals.cells[Intern(engine(), "menu")];
    SetContextMenuHandler(window, menu);
    trace.texts.clear();
    SendMessageW(frameWindow(), WM_RBUTTONDOWN, 0, 0);
    SendMessageW(frameWindow(), WM_CONTEXTMENU, 0, 0);
    EXPECT_EQ(Traced(), "menu|menu");
}

TEST_F(WindowEntryTest, DeadWindowsAnswerAsNoWindow) {
    Eval("var child = Window.create('STATIC'); trace(child.className); trace(child.parent.handle == "
         + hex(frameWindow()) + ");");
    EXPECT_EQ(Traced(), "Static|true");
    HWND child = FindWindowExW(frameWindow(), nullptr, L"Static", nullptr);
    ASSERT_NE(child, nullptr);
    DestroyWindow(child);
    EXPECT_EQ(FindWindowEntry(child), nullptr);
    Eval("trace(child.visible); child.show(); child.move(1, 2, 3, 4); trace(child.animate(10, 0x10000)); trace(String(child));");
    // Its properties are the object's own now (none), its methods do nothing.
    EXPECT_EQ(Traced(), "Warning: using undefined property \"visible\"|undefined|false|[object Window]");
    // A window that refers to no window: a top-level window's parent, and find without a match.
    Eval("var none = getMainWnd().parent; trace(String(none)); none.show();"
         "trace(Window.find('NoSuchClassAnywhere').update());");
    EXPECT_EQ(Traced(), "[object Window]|false");
}

TEST_F(WindowEntryTest, AnotherProcessWindowHasNoEvents) {
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (tray == nullptr) GTEST_SKIP() << "no Shell_TrayWnd in this prefix";
    const LONG_PTR before = GetWindowLongPtrW(tray, GWLP_WNDPROC);
    Eval("var t = new Window(" + hex(tray) + "); t.onMessage = function() { trace('never'); };"
         "trace(t.className); trace(t.onMessage != null);");
    EXPECT_EQ(Traced(), "Shell_TrayWnd|true");
    EXPECT_EQ(GetWindowLongPtrW(tray, GWLP_WNDPROC), before);
}

// A window of another thread of the player keeps its procedure: its handlers would run on that
// thread. Its properties and methods still work.
TEST_F(WindowEntryTest, AnotherThreadWindowHasNoEvents) {
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND other = nullptr;
    std::thread thread([&] {
        other = CreateWindowExW(0, L"STATIC", L"Other thread", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        SetEvent(made);
        while (WaitForSingleObject(done, 10) == WAIT_TIMEOUT) test::pumpFor(5);
        DestroyWindow(other);
    });
    WaitForSingleObject(made, 5000);
    ASSERT_NE(other, nullptr);
    const LONG_PTR before = GetWindowLongPtrW(other, GWLP_WNDPROC);
    Eval("var o = new Window(" + hex(other) + "); o.onMessage = function() { trace('never'); };"
         "trace(o.caption); o.width = 60; trace(o.width);");
    SendMessageW(other, WM_USER, 0, 0);
    EXPECT_EQ(Traced(), "Other thread|60");
    EXPECT_EQ(GetWindowLongPtrW(other, GWLP_WNDPROC), before);
    SetEvent(done);
    thread.join();
    CloseHandle(made);
    CloseHandle(done);
}

TEST_F(WindowEntryTest, HandlerDeletingItsOwnObject) {
    const WNDPROC original = procedure();
    Eval("var w = new Window(" + hex(frameWindow()) + ");"
         "w.onMessage = function(m) { if (m == 0x407) { delete w; trace('deleted'); } };");
    SendMessageW(frameWindow(), WM_USER + 7, 0, 0);
    EXPECT_EQ(Traced(), "deleted");
    EXPECT_EQ(procedure(), original);
    SendMessageW(frameWindow(), WM_USER + 7, 0, 0);
    EXPECT_EQ(Traced(), "deleted");
}

// A host object whose destroy slot destroys a wrapped window (as a form or a control will): the
// window's messages then arrive inside the collector's sweep, where no handler may run.
TEST_F(WindowEntryTest, NoHandlerDuringTheSweep) {
    Eval("var child = Window.create('STATIC'); child.onMessage = function(m) { trace('message ' + m); };");
    HWND child = FindWindowExW(frameWindow(), nullptr, L"Static", nullptr);
    ASSERT_NE(child, nullptr);
    static HWND doomed = nullptr;
    doomed = child;
    Engine& e = engine();
    NativeClass* cls = NewClass(e);
    cls->destroy = [](NativeClass*, void* instance) {
        if (instance != nullptr) DestroyWindow(doomed);
    };
    Value holder;
    WrapInstance(e, holder, cls, &doomed);
    e.globals.cells[Intern(e, "holder")] = holder;
    // The run's end collects: the holder's destroy runs inside that sweep.
    Eval("holder = undefined; trace('dropped');");
    Collect(e);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Traced(), "dropped");
    EXPECT_FALSE(e.heap.finalizing);
}

TEST_F(WindowEntryTest, ContextEndingWithHandlersAndTimers) {
    const WNDPROC original = procedure();
    Eval("var w = new Window(" + hex(frameWindow()) + "); var ticks = 0;"
         "w.onMessage = function() { trace('message'); }; w.onSize = function() { trace('size'); };"
         "Application.setInterval(function() { ticks++; trace('tick'); }, 10);");
    frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    EXPECT_EQ(frame_->bridge().context(), nullptr);
    EXPECT_EQ(procedure(), original);
    trace.texts.clear();
    resizeFrame(420);
    SendMessageW(frameWindow(), WM_USER + 3, 0, 0);
    test::pumpFor(100);
    EXPECT_EQ(Traced(), "");
    // A new context works.
    Eval("trace(getMainWnd().handle == " + hex(frameWindow()) + ");");
    EXPECT_EQ(Traced(), "true");
}

} // namespace
} // namespace lumox::objects
