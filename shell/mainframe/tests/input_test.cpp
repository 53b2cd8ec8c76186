// The mouse and key rules of the settings on the control window, and transparent mode, under
// Wine against the stand-in control, whose log shows what reached the movie (Input lines).
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/mainframe/tests/frame_checks.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/transparent_renderer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace lumox::mainframe {
namespace {

using checks::clientOnScreen;
using checks::windowRect;

// A test fills in settings first and then calls show(), which builds the frame from them. The log
// keeps growing for the whole test, across frames, so a test that shows a second frame compares
// totals or counts from a remembered size.
class InputTest : public testing::Test {
protected:
    // Main-window tests give borderStyle 0x10001 a popup without caption or sizing border, so
    // window offsets are also client offsets here; the drag test depends on that. Position 9 takes
    // x and y as pixels, which puts the frame at (200, 100).
    void SetUp() override {
        ASSERT_TRUE(app_.enableControlContainer());
        settings.borderStyle = 0x10001;
        settings.scaleMode = 0x1;
        settings.windowSize = 0;
        settings.position = 9;
        settings.x = 200;
        settings.y = 100;
    }
    // The frame goes first, while app_ and log_ still exist, and the pumping then delivers what
    // its destruction left in the queue.
    void TearDown() override {
        frame_.reset();
        test::pumpFor(20);
    }

    // Builds a frame and takes it through start-up. The movie is loaded before the size is applied
    // because windowSize 0 takes the size from the movie. The context holds a pointer to settings,
    // so a test can still change a setting after this returns. The returned reference is valid
    // until frame_ is reset or show() runs again.
    CMainFrame& show() {
        FrameContext context;
        context.settings = &settings;
        context.temporaryFolder = ansiFromWide(test::makeTempFolder(L"input")) + "\\";
        context.resources = GetModuleHandleW(nullptr);
        // Assignment destroys the previous frame only after the new object is constructed. Tests
        // that show two frames therefore reset frame_ in between, so that the two never overlap.
        frame_ = std::make_unique<CMainFrame>(std::move(context));
        EXPECT_TRUE(frame_->createMainFrame(nullptr));
        app_.setMainWindow(frame_.get());
        const std::string movie = ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE"));
        frame_->loadMovie(movie);
        frame_->applyStyles(settings);
        frame_->applySizeAndPosition(settings, movie);
        frame_->applyShape(settings);
        test::pumpFor(100);
        return *frame_;
    }

    // Takes the second tab-separated field of each Input line. In "Input\tLButtonDown\t30\t40" the
    // name starts at index 6 and the next tab is at 17, so 11 characters are kept. Without a
    // second tab the oversized count makes substr return the rest of the line.
    std::vector<std::wstring> inputs() const {
        std::vector<std::wstring> names;
        for (const auto& line : log_.lines(L"Input")) names.push_back(line.substr(6, line.find(L'\t', 6) - 6));
        return names;
    }
    static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

    framework::WinApp app_;
    test::StandinLog log_;
    package::SettingsRecord settings;
    // Declared after app_ and log_, so it is destroyed before them even without the reset in
    // TearDown.
    std::unique_ptr<CMainFrame> frame_;
};

using Names = std::vector<std::wstring>;

// Sends the messages straight to the control, so no real cursor is needed and each one has been
// handled when SendMessageW returns. The three cases let everything through, hold back the double
// click, or hold back all button messages while plain moves still pass.
TEST_F(InputTest, LeftButtonSettings) {
    struct Case { std::uint32_t leftButton; Names reached; };
    const Case cases[] = {
        {0, {L"LButtonDown", L"LButtonUp", L"LButtonDblClk", L"MouseMove"}},
        {1, {L"LButtonDown", L"LButtonUp", L"MouseMove"}}, // no button down: the move is not a drag
        {2, {L"MouseMove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftButton);
        settings.leftButton = c.leftButton;
        CMainFrame& frame = show();
        // The log still has the lines of earlier cases and of this frame's start-up; this count
        // lets them be cut off below.
        const auto before = inputs().size();
        HWND control = frame.control.handle();
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
        SendMessageW(control, WM_LBUTTONUP, 0, at(10, 10));
        SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at(10, 10));
        SendMessageW(control, WM_LBUTTONUP, 0, at(10, 10));
        SendMessageW(control, WM_MOUSEMOVE, 0, at(12, 12));
        auto names = inputs();
        names.erase(names.begin(), names.begin() + static_cast<long>(before));
        Names reached;
        // Repeats are dropped and both lists sorted, so the comparison is about which kinds of
        // input arrive, not how often or in what order. The two LButtonUp messages sent above
        // count as one name.
        for (const auto& n : names)
            if (std::find(reached.begin(), reached.end(), n) == reached.end()) reached.push_back(n);
        std::sort(reached.begin(), reached.end());
        Names expected = c.reached;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reached, expected);
        frame_.reset();
    }
}

// With rightButton 2 the press and release arrive as left-button input at the same point, and the
// double click adds nothing. With 0 one press and release brings up the movie's own menu once.
TEST_F(InputTest, RightButtonAsLeftClickOrTheMoviesOwnMenu) {
    settings.rightButton = 2;
    CMainFrame& frame = show();
    SendMessageW(frame.control.handle(), WM_RBUTTONDOWN, MK_RBUTTON, at(30, 40));
    SendMessageW(frame.control.handle(), WM_RBUTTONUP, 0, at(30, 40));
    SendMessageW(frame.control.handle(), WM_RBUTTONDBLCLK, MK_RBUTTON, at(30, 40));
    EXPECT_TRUE(log_.contains(L"Input\tLButtonDown\t30\t40"));
    EXPECT_TRUE(log_.contains(L"Input\tLButtonUp\t30\t40"));
    // Compares the whole log of this first frame, so even one stray mouse move during start-up
    // would fail the test.
    EXPECT_EQ(inputs(), (Names{L"LButtonDown", L"LButtonUp"}));
    EXPECT_TRUE(log_.lines(L"OwnMenu").empty());
    frame_.reset();

    settings.rightButton = 0;
    CMainFrame& plain = show();
    SendMessageW(plain.control.handle(), WM_RBUTTONDOWN, MK_RBUTTON, at(30, 40));
    SendMessageW(plain.control.handle(), WM_RBUTTONUP, 0, at(30, 40));
    EXPECT_EQ(log_.lines(L"OwnMenu").size(), 1u);
}

// Waits for a popup menu on screen, then sends keys through the system's input.
class MenuDriver {
public:
    // The thread starts inside the initialiser list. thread_ has to stay the last member, or run()
    // could use keys_ and shown_ before they are constructed.
    explicit MenuDriver(std::vector<WORD> keys) : keys_(std::move(keys)), thread_([this] { run(); }) {}
    // Waits until the keys have been sent, so nothing is typed into whatever the test does after
    // the driver's scope.
    ~MenuDriver() { thread_.join(); }
    bool shown() const { return shown_; }

private:
    // Polls for a visible window of the system's popup-menu class, up to 300 times with 10 ms
    // between, so for about three seconds. If none appears, shown_ stays false and the test's
    // check on shown() reports it.
    void run() {
        for (int i = 0; i < 300 && !shown_; ++i) {
            HWND menu = FindWindowW(L"#32768", nullptr);
            shown_ = menu && IsWindowVisible(menu);
            Sleep(10);
        }
        // Gives the menu's own message loop a moment to start reading the keyboard.
        Sleep(50);
        for (WORD key : keys_) {
            // Press and release go in one SendInput call, so no other input can come between them.
            INPUT input[2]{};
            input[0].type = input[1].type = INPUT_KEYBOARD;
            input[0].ki.wVk = input[1].ki.wVk = key;
            input[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
            Sleep(30);
        }
    }
    std::vector<WORD> keys_;
    // Written by the driver's thread and read through shown() before that thread is joined, hence
    // atomic.
    std::atomic<bool> shown_{false};
    std::thread thread_;
};

TEST_F(InputTest, RightButtonShowsTheSystemMenuWithThePlayersItems) {
    settings.rightButton = 1;
    settings.borderIcons = 0x100; // a system menu
    CMainFrame& frame = show();
    // SendInput delivers keys to the foreground window, so the frame has to be in front for the
    // menu to get them.
    SetForegroundWindow(frame.handle());
    {
        // An open menu runs its own loop inside the SendMessageW below, which returns once the
        // menu is closed. The Escape therefore has to come from another thread.
        MenuDriver driver({VK_ESCAPE});
        SendMessageW(frame.control.handle(), WM_RBUTTONDOWN, MK_RBUTTON, at(30, 40));
        EXPECT_TRUE(driver.shown());
    }
    HMENU menu = GetSystemMenu(frame.handle(), FALSE);
    // GetMenuState gives -1 for a command the menu does not contain, so these two checks show that
    // the player's items were added to the frame's system menu.
    EXPECT_NE(GetMenuState(menu, 20025, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, 20046, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The release belonging to the press that opened the menu must not reach the movie either, so
    // the log is checked after it.
    SendMessageW(frame.control.handle(), WM_RBUTTONUP, 0, at(30, 40));
    EXPECT_TRUE(log_.lines(L"OwnMenu").empty());
    EXPECT_TRUE(inputs().empty());

    // The last two items are the player's: Up twice from the end selects "Rewind" (20025).
    {
        MenuDriver driver({VK_UP, VK_UP, VK_RETURN});
        SendMessageW(frame.control.handle(), WM_RBUTTONDOWN, MK_RBUTTON, at(30, 40));
        EXPECT_TRUE(driver.shown());
    }
    EXPECT_TRUE(log_.contains(L"Call\tCommand\t20025"));
    EXPECT_TRUE(FlashHost::isPlayerCommand(20025));
    EXPECT_FALSE(FlashHost::isPlayerCommand(SC_CLOSE));
}

// Plain keys arrive with their codes, 65 for the key 'A' and 97 for the character 'a'. With
// keyPress 0x10 neither ordinary nor system key messages get through, in either direction of the
// key.
TEST_F(InputTest, KeysReachTheMovieUnlessKeyPressSaysNo) {
    CMainFrame& frame = show();
    HWND control = frame.control.handle();
    SendMessageW(control, WM_KEYDOWN, 'A', 1);
    SendMessageW(control, WM_CHAR, 'a', 1);
    SendMessageW(control, WM_KEYDOWN, VK_APPS, 1);
    EXPECT_TRUE(log_.contains(L"Input\tKeyDown\t65"));
    EXPECT_TRUE(log_.contains(L"Input\tChar\t97"));
    EXPECT_EQ(log_.lines(L"ContextMenu").size(), 1u);
    frame_.reset();

    settings.keyPress = 0x10;
    // Taken before the second frame exists, so input logged during its start-up would also break
    // the equality below.
    const auto before = inputs().size();
    CMainFrame& quiet = show();
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, WM_KEYUP, WM_SYSKEYUP})
        SendMessageW(quiet.control.handle(), message, 'B', 1);
    SendMessageW(quiet.control.handle(), WM_KEYDOWN, VK_APPS, 1);
    EXPECT_EQ(inputs().size(), before);
    EXPECT_EQ(log_.lines(L"ContextMenu").size(), 2u); // the Menu key still opens the context menu
}

// Goes through the system's input queue instead of SendMessageW, so cursor position, button state
// and capture agree as with a real mouse. Without the absolute flag x and y are offsets from the
// current position. The pumping is needed because queued input is handled only when this thread
// reads its messages.
void sendMouse(DWORD flags, int x = 0, int y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = x;
    input.mi.dy = y;
    SendInput(1, &input, sizeof input);
    test::pumpFor(40);
}

// The cursor goes from (50, 50) to (80, 70) to (110, 90) relative to the starting corner. That is
// 60 pixels right and 40 down in two steps, and the window must end up moved by exactly this
// total.
TEST_F(InputTest, LeftButtonDragMovesTheWindowByTheCursorsTravel) {
    settings.leftButton = 1;
    CMainFrame& frame = show();
    RECT start{};
    GetWindowRect(frame.handle(), &start);
    SetCursorPos(start.left + 50, start.top + 50);
    test::pumpFor(40);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    SetCursorPos(start.left + 80, start.top + 70);
    // A move by zero makes the system report the place SetCursorPos chose without shifting the
    // cursor further.
    sendMouse(MOUSEEVENTF_MOVE, 0, 0);
    SetCursorPos(start.left + 110, start.top + 90);
    sendMouse(MOUSEEVENTF_MOVE, 0, 0);
    sendMouse(MOUSEEVENTF_LEFTUP);
    RECT end{};
    GetWindowRect(frame.handle(), &end);
    EXPECT_EQ(end.left - start.left, 60);
    EXPECT_EQ(end.top - start.top, 40);
    EXPECT_TRUE(log_.contains(L"Input\tLButtonDown\t50\t50"));
    EXPECT_TRUE(log_.lines(L"Input").size() >= 2u);
    // Between the press and the release no move reached the movie.
    const Names names = inputs();
    const auto down = std::find(names.begin(), names.end(), L"LButtonDown");
    // The search starts at the press. If there was no press, down is already the end and so is up,
    // so the ASSERT below covers a missing press as well as a missing release.
    const auto up = std::find(down, names.end(), L"LButtonUp");
    ASSERT_NE(up, names.end());
    EXPECT_EQ(std::find(down, up, L"MouseMove"), up) << "a drag move reached the movie";
    // A capture kept after the release would go on sending mouse input to the control.
    EXPECT_EQ(GetCapture(), nullptr);
}

// A press inside dragRegion arms a drag and the release disarms it. Regions leave out their right
// and bottom edges, so this one covers 0 to 19 both ways: (10, 10) arms, (50, 50) does not. The
// cursor never travels, so both pairs still count as clicks for the movie.
TEST_F(InputTest, DragRegionLimitsWhereADragStarts) {
    settings.leftButton = 1;
    CMainFrame& frame = show();
    frame.control.dragRegion.reset(CreateRectRgn(0, 0, 20, 20));
    HWND control = frame.control.handle();
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at(50, 50)); // outside: not armed
    EXPECT_FALSE(frame.control.dragArmed);
    SendMessageW(control, WM_LBUTTONUP, 0, at(50, 50));
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10)); // inside
    EXPECT_TRUE(frame.control.dragArmed);
    SendMessageW(control, WM_LBUTTONUP, 0, at(10, 10));
    EXPECT_FALSE(frame.control.dragArmed);
    const Names names = inputs();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"LButtonDown"), 2); // every click reached the movie
    EXPECT_EQ(std::count(names.begin(), names.end(), L"LButtonUp"), 2);
}

TEST_F(InputTest, CustomCursorAndScreenSaverLock) {
    HCURSOR cross = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    CMainFrame& frame = show();
    frame.control.customCursor = [cross] { return cross; };
    // The message carries the hit-test code and the mouse message that caused it, as the system
    // would send them. TRUE means the cursor has been set and no further handling should replace
    // it.
    EXPECT_EQ(SendMessageW(frame.control.handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(frame.control.handle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), cross);

    // While systemLocks has 0x100 the screen saver does not start through the frame.
    settings.systemLocks = 0x100;
    EXPECT_EQ(SendMessageW(frame.handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    settings.systemLocks = 0;
    EXPECT_TRUE(IsWindow(frame.handle()));
}

// Pixels are read from the screen as 0xRRGGBB, so they show what the system really displays. The
// paint counts guard against drawing that itself causes the next paint.
TEST_F(InputTest, TransparentModeShowsWhatIsBehindAndDoesNotRepaintInALoop) {
    // A red backdrop where the frame will be; the stand-in draws only its background, which
    // transparent mode cuts away entirely.
    checks::RedBackdrop backdrop;

    settings.windowShape = 1;
    settings.x = test::ParentWindow::kLeft;
    settings.y = test::ParentWindow::kTop;
    CMainFrame& frame = show();
    EXPECT_TRUE(frame.control.transparentMode);
    // The backdrop was placed below the topmost windows, so making the frame topmost puts it in
    // front whatever the activation order.
    SetWindowPos(frame.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    test::pumpFor(300);
    EXPECT_NE(frame.control.renderer, nullptr);
    EXPECT_EQ(test::screenPixel(test::ParentWindow::kLeft + 100, test::ParentWindow::kTop + 100), 0xCC0000u);

    // Idle: a stopped picture is drawn a few times at most, not thousands.
    const auto paints = log_.lines(L"Paint").size();
    test::pumpFor(1000);
    EXPECT_LE(log_.lines(L"Paint").size() - paints, 5u);

    // A movie with shapes: the opaque one shows as it is, the half-transparent one with its
    // premultiplied colour (no compositor here blends it with the backdrop).
    frame.loadMovie(ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_SHAPES")));
    test::pumpFor(300);
    const int left = test::ParentWindow::kLeft, top = test::ParentWindow::kTop;
    EXPECT_EQ(test::screenPixel(left + 100, top + 60), 0x336699u);
    const unsigned long half = test::screenPixel(left + 100, top + 180);
    // At half alpha a colour of 0xCC3300 premultiplies to about 0x661900. The margin of 2 in each
    // channel allows for rounding in the drawing.
    EXPECT_NEAR(static_cast<int>(half >> 16), 0x66, 2);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 0x19, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x00, 2);
    const auto shapePaints = log_.lines(L"Paint").size();
    test::pumpFor(1000);
    EXPECT_LE(log_.lines(L"Paint").size() - shapePaints, 5u);

    // Leaving transparent mode restores a plain window showing the movie.
    SendMessageW(frame.control.handle(), kMessageTransparentMode, 0, 0);
    test::pumpFor(200);
    EXPECT_FALSE(frame.control.transparentMode);
    // Both traces of the mode have to go: the renderer object and the layered style on the frame,
    // which decides how the system shows the window.
    EXPECT_EQ(frame.control.renderer, nullptr);
    EXPECT_FALSE(GetWindowLongW(frame.handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(test::screenPixel(left + 100, top + 60), 0x336699u);
    // The movie's own background is the one the renderer put back: blended on the first
    // movie's colour, which was written back as the control's BackgroundColor.
    EXPECT_NE(test::screenPixel(left + 100, top + 180), 0xCC0000u);
}

// The other way to transparency: the window gets a region that follows the painted pixels, instead
// of the layered style.
TEST_F(InputTest, RegionFallbackCutsAwayTheBackground) {
    checks::RedBackdrop backdrop;

    settings.windowShape = 1;
    settings.x = test::ParentWindow::kLeft;
    settings.y = test::ParentWindow::kTop;
    CMainFrame& frame = show();
    // Set before the next movie is loaded and drawn; the checks below expect a renderer that is
    // not layered.
    frame.control.forceRegionTransparency = true;
    frame.loadMovie(ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_CORNER")));
    SetWindowPos(frame.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    test::pumpFor(400);
    // ASSERT, because the next line dereferences the renderer.
    ASSERT_NE(frame.control.renderer, nullptr);
    EXPECT_FALSE(frame.control.renderer->layered());
    EXPECT_FALSE(GetWindowLongW(frame.handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    const int left = test::ParentWindow::kLeft, top = test::ParentWindow::kTop;
    // The movie's 40x40 corner is inside the region and painted by the control; its background
    // is outside, where the backdrop shows.
    EXPECT_EQ(test::screenPixel(left + 20, top + 20), 0xCC3300u);
    EXPECT_EQ(test::screenPixel(left + 100, top + 100), 0xCC0000u);
    // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
    // ERROR when the window has no region.
    framework::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(frame.handle(), region.get()), ERROR);
    // The square covers pixels 0 to 39 both ways, so (39, 39) is its last pixel and (40, 40) the
    // first one cut away.
    EXPECT_TRUE(PtInRegion(region.get(), 39, 39));
    EXPECT_FALSE(PtInRegion(region.get(), 40, 40));
    const auto paints = log_.lines(L"Paint").size();
    test::pumpFor(1000);
    EXPECT_LE(log_.lines(L"Paint").size() - paints, 5u);
}

} // namespace
} // namespace lumox::mainframe
