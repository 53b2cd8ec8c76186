// SplashWnd under Wine over the test frame: one window at most, off screen, owned and topmost;
// the time-out (its own timer, not the Window object's tracking one) calls onTimeout once and
// ends the window; fscommands of its movie reach onFSCommand, which may close the window.
#include "shell/objects/tests/shell_objects_fixture.h"

#include "shell/splash/splash_classes.h"

namespace lumox::splash {
namespace {

class SplashTest : public objects::ShellObjectsTest {
protected:
    void SetUp() override {
        RegisterSplashClasses(DefaultClassRegistry());
        ShellObjectsTest::SetUp();
        green = Path("LUMOX_TEST_MOVIE_GREEN");
        command = Path("LUMOX_TEST_MOVIE_COMMAND");
    }
    void TearDown() override {
        EndSplashWindow();
        ShellObjectsTest::TearDown();
    }
    static std::string Path(const char* variable) {
        std::string path = mainframe::ansiFromWide(test::fileFromEnvironment(variable));
        for (char& ch : path) if (ch == '\\') ch = '/';
        return path;
    }
    static BOOL CALLBACK CollectSplash(HWND window, LPARAM list) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == L"LumoxSplashWindow") reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
    }
    static std::vector<HWND> SplashWindows() {
        std::vector<HWND> found;
        EnumThreadWindows(GetCurrentThreadId(), CollectSplash, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    std::string green, command;
};

TEST_F(SplashTest, OneWindowOffScreenOwnedAndTopmost) {
    Eval("SplashWnd.timeout = 300; trace(SplashWnd.timeout); trace(SplashWnd.window);"
         "var a = SplashWnd(200, 150); var b = new SplashWnd(300, 300, true); trace(String(a));"
         "trace(SplashWnd.window.handle == $_KAVREL_SPLASH_WINDOW.handle); trace(SplashWnd.timeout);");
    EXPECT_EQ(Traced(), "undefined|undefined|[object SplashWindow]|true|0");
    const std::vector<HWND> windows = SplashWindows();
    ASSERT_EQ(windows.size(), 1u);
    HWND splash = windows[0];
    RECT rect{};
    GetWindowRect(splash, &rect);
    EXPECT_EQ(rect.left, -201);
    EXPECT_EQ(rect.top, -151);
    EXPECT_EQ(rect.right - rect.left, 200);
    const auto exStyle = GetWindowLongW(splash, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(GetWindowLongW(splash, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetWindow(splash, GW_OWNER), frameWindow());
    EXPECT_NE(GetDlgItem(splash, 0x459), nullptr);  // its own control
    Eval("trace(SplashWnd.loadSWF('" + green + "')); trace(SplashWnd.loadSWF(5));");
    EXPECT_EQ(Traced(), "true|false");
    Eval("SplashWnd(-1, 5); SplashWnd('a', 5);");  // bad sizes: nothing more
    EXPECT_EQ(SplashWindows().size(), 1u);
}

TEST_F(SplashTest, TheTimeoutEndsItOnceEvenWhileTheWindowIsTracked) {
    Eval("var ended = 0; SplashWnd(200, 150); SplashWnd.onTimeout = function () { ended++; trace('timeout ' + (this === SplashWnd)); };"
         "SplashWnd.window.onEnter = function () { trace('enter'); };");
    HWND splash = SplashWindows().at(0);
    // The Window object starts its tracking timer on a move over the window.
    SendMessageW(splash, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Eval("SplashWnd.timeout = 300; trace(SplashWnd.timeout);");
    EXPECT_EQ(Traced(), "300");
    trace.texts.clear();
    test::pumpFor(800);
    EXPECT_NE(Traced().find("timeout true"), std::string::npos) << Traced();
    EXPECT_FALSE(IsWindow(splash));
    Eval("trace(ended); trace(SplashWnd.window); trace(SplashWnd.timeout); trace(String($_KAVREL_SPLASH_WINDOW));");
    EXPECT_EQ(Traced(), "1|undefined|undefined|[object Window]");  // a Window object of no window
    // A new one makes a new window.
    Eval("SplashWnd(100, 100); trace(SplashWnd.window.handle != 0);");
    EXPECT_EQ(Traced(), "true");
    EXPECT_EQ(SplashWindows().size(), 1u);
}

TEST_F(SplashTest, CommandsReachOnFSCommandWhichMayCloseTheWindow) {
    Eval("SplashWnd(200, 150); SplashWnd.onFSCommand = function (c, a) {"
         " trace(c + '|' + a + '|' + arguments.length + '|' + (this === SplashWnd)); SplashWnd.window.close(); };"
         "SplashWnd.loadSWF('" + command + "');");
    HWND splash = SplashWindows().at(0);
    test::pumpFor(600);
    EXPECT_NE(Traced().find("splash|hello there|2|true"), std::string::npos) << Traced();
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_TRUE(IsWindow(frameWindow()));
}

TEST_F(SplashTest, AnEndedContextLeavesTheSplashHandlersBehind) {
    Eval("SplashWnd(200, 150); SplashWnd.onTimeout = function () { trace('old'); }; SplashWnd.timeout = 100;");
    HWND splash = SplashWindows().at(0);
    frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    trace.texts.clear();
    test::pumpFor(400);
    EXPECT_EQ(Traced(), "");
    EXPECT_FALSE(IsWindow(splash));
}

} // namespace
} // namespace lumox::splash
