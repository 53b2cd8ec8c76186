// The main-window part of the start-up under Wine, against the stand-in control: the packaged
// main movie (found beside this test program, which carries no file store), an empty window
// without one and the "Open" dialog, the mute kept in this process, and the clean-up at exit.
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/mainframe/tests/frame_checks.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/player_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace lumox::mainframe {
namespace {

using checks::clientOnScreen;
using checks::windowRect;

// Runs a real PlayerWindow on the test's thread. A test first fills settings and movieList, then
// calls start(), since start-up reads them there; afterwards it inspects the windows and the calls
// recorded in log_. app_ and log_ are declared before window_, so they outlive it.
class PlayerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs, with window_ still null.
        ASSERT_TRUE(app_.enableControlContainer());
        temporary_ = ansiFromWide(test::makeTempFolder(L"player-window")) + "\\";
        settings.borderStyle = 0x10001;
        settings.caption = "Demo";
        settings.scaleMode = 0x1;
    }
    void TearDown() override {
        // The window goes first, so that the pumping below handles the messages its destruction
        // leaves behind while app_ still exists.
        window_.reset();
        test::pumpFor(20);
    }

    // Returns the result of start-up itself, then pumps messages for a while so that posted work
    // and painting are done before a test looks at the screen.
    bool start() {
        window_ = std::make_unique<PlayerWindow>();
        const bool started = window_->start(app_, settings, movieList, temporary_);
        test::pumpFor(150);
        return started;
    }

    framework::WinApp app_;
    test::StandinLog log_;
    package::SettingsRecord settings;
    package::MovieListRecord movieList;
    std::string temporary_;
    std::unique_ptr<PlayerWindow> window_;
};

TEST_F(PlayerWindowTest, MainMovieSizedShownAndOwned) {
    movieList.mainMovie = "mainframe_movie_blue.swf";
    settings.position = 4;
    settings.miscFlags = 0x1;
    // Red 0x33, green 0x66, blue 0x99. A Windows COLORREF keeps red in the low byte, hence
    // 0x996633 below.
    settings.backgroundColour = 0x00336699;
    ASSERT_TRUE(start());
    CMainFrame* frame = window_->mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app_.mainWindow(), frame);
    EXPECT_FALSE(frame->noPackagedMovie);
    EXPECT_TRUE(IsWindowVisible(frame->handle()));
    EXPECT_EQ(GetWindow(frame->handle(), GW_OWNER), window_->hiddenOwner());
    EXPECT_FALSE(IsWindowVisible(window_->hiddenOwner()));
    const RECT client = clientOnScreen(frame->handle());
    // A centred 320x240 client: (1280 - 320) / 2 = 480 and (1024 - 240) / 2 = 392. The numbers
    // hold only on a 1280x1024 screen.
    EXPECT_TRUE(test::sameRect(client, RECT{480, 392, 800, 632}));
    EXPECT_DOUBLE_EQ(frame->aspectRatio, 320.0 / 240);
    // Step 20 sent the background colour, red and blue exchanged.
    EXPECT_TRUE(log_.contains(L"Put\tBackgroundColor\t" + std::to_wstring(0x996633)));
    EXPECT_EQ(test::screenPixel(client.left + 5, client.top + 5), 0x996633u);

    // TearDown later destroys this stopped window, so destruction after stop() has to work.
    window_->stop();
    EXPECT_FALSE(IsWindow(window_->hiddenOwner()));
    EXPECT_TRUE(log_.contains(L"Close"));
}

// A missing file does not fail start-up: the movie is still put to the control and the frame is
// shown.
TEST_F(PlayerWindowTest, MissingMainMovieStillShowsTheWindow) {
    movieList.mainMovie = "no-such-movie.swf";
    ASSERT_TRUE(start());
    EXPECT_TRUE(IsWindowVisible(window_->mainFrame()->handle()));
    EXPECT_TRUE(log_.contains(L"Put\tMovie\t"));
}

// Types a location into the "Open" dialog and presses OK.
class OpenDialogDriver {
public:
    // The thread starts inside the constructor, so thread_ must stay the last member: run() uses
    // location_ and found_ at once.
    explicit OpenDialogDriver(std::string location) : location_(std::move(location)), thread_([this] { run(); }) {}
    ~OpenDialogDriver() { thread_.join(); }
    bool found() const { return found_; }

private:
    void run() {
        for (int i = 0; i < 300; ++i) {
            HWND dialog = FindWindowW(L"#32770", L"Open");
            // The title alone could match another dialog, so the location field must exist too.
            // The search gives up after 300 tries 10 ms apart, about 3 s.
            if (dialog && GetDlgItem(dialog, 1001)) {
                SetDlgItemTextA(dialog, 1001, location_.c_str());
                // Set before OK is posted, so found() is already true when the dialog closes and
                // the test's thread goes on.
                found_ = true;
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
    std::string location_;
    std::atomic<bool> found_{false};
    std::thread thread_;
};

TEST_F(PlayerWindowTest, WithoutMainMovieAnEmptyWindowThatOpensOne) {
    // Size mode 0 follows the movie. None is loaded yet, so the 320x240 client checked at the end
    // can only come from the one opened later.
    settings.windowSize = 0;
    settings.position = 0;
    ASSERT_TRUE(start());
    CMainFrame* frame = window_->mainFrame();
    EXPECT_TRUE(frame->noPackagedMovie);
    EXPECT_TRUE(IsWindowVisible(frame->handle()));
    EXPECT_TRUE(log_.lines(L"Put").empty() || !log_.contains(L"Put\tMovie"));

    const std::string movie = ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE"));
    {
        OpenDialogDriver driver(movie);
        // Blocks while the modal dialog runs, so the driver has to be started first.
        SendMessageW(frame->handle(), WM_COMMAND, kCommandFileOpen, 0);
        EXPECT_TRUE(driver.found());
    }
    EXPECT_TRUE(log_.contains(L"Put\tMovie\t" + wideFromAnsi(movie)));
    const RECT client = clientOnScreen(frame->handle());
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    EXPECT_DOUBLE_EQ(frame->aspectRatio, 320.0 / 240);
}

TEST_F(PlayerWindowTest, MuteIsSetAndRestoredInThisProcess) {
    // Read before start-up changes it; no value means there is no mute control to test.
    const std::optional<bool> before = speakersMuted();
    settings.miscFlags = 0x100;
    ASSERT_TRUE(start()); // with or without a mixer, start-up goes on
    if (!before) {
        EXPECT_FALSE(window_->muteChange().changed);
        GTEST_SKIP() << "no speakers mute control in this prefix";
    }
    EXPECT_EQ(speakersMuted(), std::optional<bool>(true));
    // Speakers that were already muted count as unchanged, and stop() then leaves them muted.
    EXPECT_EQ(window_->muteChange().changed, !*before);
    window_->stop();
    EXPECT_EQ(speakersMuted(), before);
}

TEST_F(PlayerWindowTest, HiddenCursorIsShownAgainAtExit) {
    settings.systemLocks = 0x10;
    ASSERT_TRUE(start());
    CURSORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_FALSE(info.flags & CURSOR_SHOWING);
    window_->stop();
    // The display counter is back where it was: one more hide makes it negative again.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    // Undoes the test's own hide. Had stop() not restored the counter, the hide above would have
    // returned -2.
    ShowCursor(TRUE);
}

} // namespace
} // namespace lumox::mainframe
