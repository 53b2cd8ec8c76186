// The main-window part of the start-up under Wine, against the stand-in control: the packaged
// main movie (found beside this test program, which carries no file store), an empty window
// without one and the "Open" dialog, the mute kept in this process, the player host's time of
// installation, and the clean-up at exit.
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/mainframe/tests/frame_checks.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/player_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>
#include <thread>

namespace lumox::mainframe {
namespace {

using checks::clientOnScreen;
using checks::windowRect;

class PlayerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.enableControlContainer());
        // The trailing backslash is part of the value: the player host is later expected to report
        // exactly this string as its temporary folder.
        temporary_ = ansiFromWide(test::makeTempFolder(L"player-window")) + "\\";
        settings.borderStyle = 0x10001;
        settings.caption = "Demo";
        settings.scaleMode = 0x1;
    }
    void TearDown() override {
        // The window goes first and messages are pumped afterwards, so whatever its destruction
        // posted is handled before the next test.
        window_.reset();
        test::pumpFor(20);
    }

    // Returns what PlayerWindow::start returned, but only after pumping messages, so the checks
    // see a window that has had time to paint. It replaces any window_ already there, together
    // with hooks set on it.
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
    // Declared last, so it is destroyed before app_ and log_ even without TearDown.
    std::unique_ptr<PlayerWindow> window_;
};

TEST_F(PlayerWindowTest, MainMovieSizedShownAndOwned) {
    movieList.mainMovie = "mainframe_movie_blue.swf";
    settings.position = 4;
    settings.miscFlags = 0x1;
    // The three bytes differ, so a missing exchange would show: 33 66 99 has to arrive as 99 66
    // 33.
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
    // Absolute screen coordinates: 800 - 480 = 320 wide and 632 - 392 = 240 high, the movie's own
    // size, with the middle at (640, 512).
    EXPECT_TRUE(test::sameRect(client, RECT{480, 392, 800, 632}));
    EXPECT_DOUBLE_EQ(frame->aspectRatio, 320.0 / 240);
    // Step 20 sent the background colour, red and blue exchanged.
    EXPECT_TRUE(log_.contains(L"Put\tBackgroundColor\t" + std::to_wstring(0x996633)));
    EXPECT_EQ(test::screenPixel(client.left + 5, client.top + 5), 0x996633u);

    window_->stop();
    // Holds whether stop() clears the stored handle or keeps the old value, since IsWindow is
    // false for null and for a destroyed window.
    EXPECT_FALSE(IsWindow(window_->hiddenOwner()));
    EXPECT_TRUE(log_.contains(L"Close"));
}

TEST_F(PlayerWindowTest, MissingMainMovieStillShowsTheWindow) {
    movieList.mainMovie = "no-such-movie.swf";
    ASSERT_TRUE(start());
    EXPECT_TRUE(IsWindowVisible(window_->mainFrame()->handle()));
    // Only the start of the log line is compared: the movie must be handed to the control although
    // the file does not exist, and start() still succeeds.
    EXPECT_TRUE(log_.contains(L"Put\tMovie\t"));
}

// Types a location into the "Open" dialog and presses OK.
class OpenDialogDriver {
public:
    // The thread starts running inside this initialiser list, so thread_ has to stay the last
    // member: run() uses location_ and found_, which must be constructed by then.
    explicit OpenDialogDriver(std::string location) : location_(std::move(location)), thread_([this] { run(); }) {}
    // Waits for run() to end, which takes about three seconds (300 tries, 10 ms apart) when no
    // dialog turns up.
    ~OpenDialogDriver() { thread_.join(); }
    bool found() const { return found_; }

private:
    void run() {
        for (int i = 0; i < 300; ++i) {
            HWND dialog = FindWindowW(L"#32770", L"Open");
            // The dialog can be found before its controls exist, so the field to be filled must be
            // there too.
            if (dialog && GetDlgItem(dialog, 1001)) {
                SetDlgItemTextA(dialog, 1001, location_.c_str());
                // Set before OK is posted: the dialog cannot close through this driver until
                // found_ is true, so the test may read it as soon as its SendMessageW returns.
                found_ = true;
                // Posted, not sent, so this thread does not wait while the dialog's thread handles
                // OK and opens the movie.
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
    settings.windowSize = 0;
    settings.position = 0;
    ASSERT_TRUE(start());
    CMainFrame* frame = window_->mainFrame();
    EXPECT_TRUE(frame->noPackagedMovie);
    EXPECT_TRUE(IsWindowVisible(frame->handle()));
    // Other properties may have been put by now; only Movie must be absent.
    EXPECT_TRUE(log_.lines(L"Put").empty() || !log_.contains(L"Put\tMovie"));

    const std::string movie = ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE"));
    {
        // Started before the command is sent, because SendMessageW does not return while the modal
        // dialog is open and this thread could not fill it in.
        OpenDialogDriver driver(movie);
        SendMessageW(frame->handle(), WM_COMMAND, kCommandFileOpen, 0);
        EXPECT_TRUE(driver.found());
    }
    EXPECT_TRUE(log_.contains(L"Put\tMovie\t" + wideFromAnsi(movie)));
    const RECT client = clientOnScreen(frame->handle());
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    EXPECT_DOUBLE_EQ(frame->aspectRatio, 320.0 / 240);
}

// Packaged modules that call hostSeen("name"), which notes whether a player host was installed.
class PlayerHostInstallation : public PlayerWindowTest {
protected:
    void SetUp() override {
        PlayerWindowTest::SetUp();
        modules["_GetFlashPlayer"] = compiler::Compile("hostSeen('_GetFlashPlayer');", "_GetFlashPlayer", 0).module;
        // Made here and not by start(), since the hooks below must be in place before the window
        // starts. Tests of this fixture therefore call window_->start directly.
        window_ = std::make_unique<PlayerWindow>();
        // The pointer handed out leads into the map and stays valid while that entry is neither
        // erased nor reassigned. Null stands for a module that is not packaged.
        window_->moduleResource = [this](std::string_view name) -> const std::vector<std::uint8_t>* {
            auto found = modules.find(std::string(name));
            return found == modules.end() ? nullptr : &found->second;
        };
        window_->createContext = [] {
            ScriptContext* context = CreateContext();
            if (context == nullptr) return context;
            Engine& engine = *context->engine;
            NativeClass* cls = NewClass(engine);
            // The lambda captures nothing and reaches the list through the static member noted.
            // The script's first argument is args[1].
            cls->call = [](Engine&, NativeClass*, void*, Value& result, Value* args) {
                const char* seen = CurrentPlayerHost() != nullptr ? ": host" : ": none";
                noted.push_back(StringToAnsi(args[1]) + seen);
                result = Value::Undefined();
            };
            WrapInstance(engine, engine.globals.cells[Intern(engine, "hostSeen")], cls, nullptr);
            return context;
        };
        // The list is static and outlives each test, so entries of an earlier test would otherwise
        // be compared too.
        noted.clear();
    }
    void TearDown() override {
        test::setEnvironment(L"LUMOX_STANDIN_FAIL", L"");
        PlayerWindowTest::TearDown();
    }

    std::map<std::string, std::vector<std::uint8_t>> modules;
    static std::vector<std::string> noted;
};

std::vector<std::string> PlayerHostInstallation::noted;

TEST_F(PlayerHostInstallation, FromTheStartupModuleUntilStopAndNotWhileTheFrameIsMade) {
    modules["Initialize"] = compiler::Compile("hostSeen('Initialize'); true;", "Initialize", 0).module;
    ASSERT_TRUE(window_->start(app_, settings, movieList, temporary_));
    // Both the order and the moment count: _GetFlashPlayer runs before a host is installed,
    // Initialize after it.
    EXPECT_EQ(noted, (std::vector<std::string>{"_GetFlashPlayer: none", "Initialize: host"}));
    CMainFrame* frame = window_->mainFrame();
    PlayerHost* host = CurrentPlayerHost();
    ASSERT_NE(host, nullptr);
    // Addresses are compared, so the host must refer to the frame and its control themselves and
    // not to copies.
    EXPECT_EQ(&host->mainFrame(), frame);
    EXPECT_EQ(&host->control(), &frame->control);
    EXPECT_EQ(host->control().handle(), frame->control.handle());
    EXPECT_EQ(host->controlFile(), frame->flashPlayerFile);
    EXPECT_EQ(host->temporaryFolder(), temporary_);
    window_->stop();
    EXPECT_EQ(CurrentPlayerHost(), nullptr);
}

TEST_F(PlayerHostInstallation, NotForTheStartupRunAfterTheControlFailed) {
    // Ending with false: the run ends without the failure's message box.
    modules["Initialize"] = compiler::Compile("hostSeen('Initialize'); false;", "Initialize", 0).module;
    test::setEnvironment(L"LUMOX_STANDIN_FAIL", L"create");
    EXPECT_FALSE(window_->start(app_, settings, movieList, temporary_));
    // Initialize still runs after the failure, but must not see a host.
    EXPECT_EQ(noted, (std::vector<std::string>{"_GetFlashPlayer: none", "Initialize: none"}));
    EXPECT_EQ(CurrentPlayerHost(), nullptr);
}

TEST_F(PlayerWindowTest, MuteIsSetAndRestoredInThisProcess) {
    // Empty when the process has no speakers mute to read; the test then checks only that start-up
    // succeeds and records no change.
    const std::optional<bool> before = speakersMuted();
    settings.miscFlags = 0x100;
    ASSERT_TRUE(start()); // with or without a mixer, start-up goes on
    if (!before) {
        EXPECT_FALSE(window_->muteChange().changed);
        GTEST_SKIP() << "no speakers mute control in this prefix";
    }
    EXPECT_EQ(speakersMuted(), std::optional<bool>(true));
    // Speakers that were already muted count as unchanged: before = true gives changed = false,
    // and stop() must leave them muted.
    EXPECT_EQ(window_->muteChange().changed, !*before);
    window_->stop();
    EXPECT_EQ(speakersMuted(), before);
}

TEST_F(PlayerWindowTest, HiddenCursorIsShownAgainAtExit) {
    settings.systemLocks = 0x10;
    ASSERT_TRUE(start());
    CURSORINFO info{};
    // GetCursorInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_FALSE(info.flags & CURSOR_SHOWING);
    window_->stop();
    // The display counter is back where it was: one more hide makes it negative again.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    // Undoes the probing hide above, so the cursor's display counter is 0 again for later tests.
    ShowCursor(TRUE);
}

} // namespace
} // namespace lumox::mainframe
