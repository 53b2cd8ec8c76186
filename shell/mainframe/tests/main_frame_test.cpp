// The main frame against the stand-in control under Wine: creation, styles, size and position,
// scale mode and background colour, masks, movie loading (projectors too), exit keys and the
// close sequence. Window rectangles and pixels are read from the system.
#include "framework/app/win_app.h"
#include "framework/module/import_redirect.h"
#include "framework/tests/test_support.h"
#include "shell/mainframe/tests/frame_checks.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/main_frame.h"
#include "shell/mainframe/flash_player_file.h"
#include "shell/mainframe/print_dialog_hook.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace lumox::mainframe {
namespace {

using checks::clientOnScreen;
using checks::windowRect;

// The screen the tests expect to run on. The centring, full-screen and percentage checks are
// worked out from it, so a desktop of another size fails them.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

std::string blueMovie() { return ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE")); }

// A test changes settings, then calls showMovie() for a complete start-up or makeFrame() for
// creation alone. Both leave the frame in frame_ and the outcome in created_. Tests that loop over
// cases reset frame_ at the end of each round, so one window is gone before the next is made.
class MainFrameTest : public testing::Test {
protected:
    // The defaults describe a captioned, resizable window; tests that compare exact pixels switch
    // to the borderless style 0x10001.
    void SetUp() override {
        ASSERT_TRUE(app_.enableControlContainer());
        temporary_ = ansiFromWide(test::makeTempFolder(L"mainframe")) + "\\";
        settings.caption = "Demo";
        settings.borderStyle = 0x100;
        settings.borderIcons = 0x111;
        settings.scaleMode = 0x1;
    }
    // Destroys the frame while app_ and log_ are still there, then pumps what is left in the
    // message queue.
    void TearDown() override {
        frame_.reset();
        test::pumpFor(20);
    }

    // Returns the object even when creation failed: created_ is then false, frame_ is set and its
    // window handle is null. A frame that failed is not made the application's main window.
    CMainFrame& makeFrame() {
        FrameContext context;
        context.settings = &settings;
        context.temporaryFolder = temporary_;
        // Looks the path up in additionalFiles_ at the time of the call and answers with an empty
        // string for a path that is not there. The count() test keeps operator[] from adding an
        // entry for it.
        context.additionalFile = [this](std::string_view path) { return additionalFiles_.count(std::string(path)) ? additionalFiles_[std::string(path)] : std::string(); };
        context.flashPlayer = flashPlayer_;
        context.resources = GetModuleHandleW(nullptr);
        frame_ = std::make_unique<CMainFrame>(std::move(context));
        created_ = frame_->createMainFrame(nullptr);
        if (created_) app_.setMainWindow(frame_.get());
        return *frame_;
    }

    // Start-up's order: load, styles, size and position, shape.
    CMainFrame& showMovie(const std::string& movie) {
        CMainFrame& frame = makeFrame();
        // ASSERT cannot be used in a function that returns a value. The failure is recorded here,
        // the early return skips the remaining steps, and the calling test stops on its own ASSERT
        // of created_.
        EXPECT_TRUE(created_);
        if (!created_) return frame;
        EXPECT_TRUE(frame.loadMovie(movie));
        frame.applyStyles(settings);
        frame.applySizeAndPosition(settings, movie);
        frame.applyShape(settings);
        // Comes after sizing, because the ratio is measured from the client area as it stands now,
        // and later resizes are corrected to it.
        frame.measureAspectRatio();
        test::pumpFor(150);
        return frame;
    }

    framework::WinApp app_;
    test::StandinLog log_;
    package::SettingsRecord settings;
    std::string temporary_;
    // Maps a path inside the package to the file on disk that holds its contents.
    std::map<std::string, std::string> additionalFiles_;
    std::optional<package::FlashPlayerRecord> flashPlayer_;
    std::unique_ptr<CMainFrame> frame_;
    bool created_ = false;
};

// Movie size applies to the client area, so the window is larger by its borders and caption, and
// the whole window is centred. A window 330 wide, for instance, would have its left edge at (1280
// - 330) / 2 = 475.
TEST_F(MainFrameTest, MovieSizedResizableFrameCentredWithItsCaption) {
    settings.windowSize = 0;
    settings.position = 4;
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    EXPECT_EQ(frame.control.movieWidth, 320);
    EXPECT_EQ(frame.control.movieHeight, 240);

    const RECT client = clientOnScreen(frame.handle());
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    const RECT window = windowRect(frame.handle());
    EXPECT_EQ(window.left, (kScreenWidth - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (kScreenHeight - (window.bottom - window.top)) / 2);
    EXPECT_LT(window.top, client.top); // a caption bar above the client area

    char caption[64] = {};
    GetWindowTextA(frame.handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Demo");
    const LONG style = GetWindowLongW(frame.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongW(frame.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // The control covers the client area, the movie's colour shows in it.
    EXPECT_TRUE(test::sameRect(clientOnScreen(frame.control.handle()), client));
    EXPECT_EQ(test::screenPixel(client.left + 160, client.top + 120), 0x336699u);
    // A RECT's right and bottom lie just outside it, so this is the last pixel of the client area.
    // It shows that the control reaches the far corner.
    EXPECT_EQ(test::screenPixel(client.right - 1, client.bottom - 1), 0x336699u);
    EXPECT_DOUBLE_EQ(frame.aspectRatio, 320.0 / 240);

    // Created from the registered file, so the print import can be redirected.
    EXPECT_EQ(frame.flashPlayerFile, registeredControlFile(framework::CShockwaveFlash::kClassId));
    EXPECT_FALSE(log_.lines(L"Create").empty());
    EXPECT_TRUE(frame.flashAtLeast8);
    // The base is the number of items in the system menu before the player's are added. None has
    // been added yet, so it equals the present count.
    EXPECT_EQ(frame.systemMenuBase, GetMenuItemCount(GetSystemMenu(frame.handle(), FALSE)));
    EXPECT_GT(frame.systemMenuBase, 0);
}

TEST_F(MainFrameTest, ControlVersionSevenIsNotAtLeastEight) {
    test::setEnvironment(L"LUMOX_STANDIN_VERSION", L"7");
    CMainFrame& frame = makeFrame();
    // Put back straight after creation and before the ASSERT, which could leave the test early and
    // let the setting leak into the next one.
    test::setEnvironment(L"LUMOX_STANDIN_VERSION", L"");
    ASSERT_TRUE(created_);
    EXPECT_FALSE(frame.flashAtLeast8);
}

TEST_F(MainFrameTest, NoBorderAndNoTaskbarButton) {
    settings.borderStyle = 0x10001;
    settings.windowSize = 0;
    settings.position = 0;
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    const LONG style = GetWindowLongW(frame.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongW(frame.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // Without borders window and movie size are the same. The right and bottom edges are
    // exclusive, which makes (319, 239) the last pixel checked below.
    EXPECT_TRUE(test::sameRect(windowRect(frame.handle()), RECT{0, 0, 320, 240}));
    EXPECT_EQ(test::screenPixel(0, 0), 0x336699u);
    EXPECT_EQ(test::screenPixel(319, 239), 0x336699u);
}

TEST_F(MainFrameTest, WindowSizesAndPositions) {
    // Size 4 reads height as a percentage of the screen: 50 gives 640x512. Position 8 aligns to
    // the bottom right, so 200x100 starts at 1280 - 200 = 1080 and 1024 - 100 = 924. Position 10
    // reads x and y as percentages: 25 of 1280 is 320 and 50 of 1024 is 512.
    struct Case {
        const char* what;
        std::uint32_t windowSize, position;
        std::uint16_t width, height, x, y;
        RECT expected;
    };
    const Case cases[] = {
        {"half the screen", 4, 0, 0, 50, 0, 0, {0, 0, 640, 512}},
        {"full screen", 1, 4, 0, 0, 0, 0, {0, 0, 1280, 1024}},
        {"bottom right", 3, 8, 200, 100, 0, 0, {1080, 924, 1280, 1024}},
        {"percent position", 3, 10, 200, 100, 25, 50, {320, 512, 520, 612}},
    };
    settings.borderStyle = 0x10001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.windowSize = c.windowSize;
        settings.position = c.position;
        settings.width = c.width;
        settings.height = c.height;
        settings.x = c.x;
        settings.y = c.y;
        CMainFrame& frame = showMovie(blueMovie());
        ASSERT_TRUE(created_);
        EXPECT_TRUE(test::sameRect(windowRect(frame.handle()), c.expected));
        frame_.reset();
    }

    settings.position = 9;
    // As a signed 16-bit number this would be -1000, to the left of the screen. The check below
    // requires the window to lie beyond the right edge instead.
    settings.x = 64536; // unsigned: far to the right
    settings.y = 10;
    CMainFrame& offScreen = showMovie(blueMovie());
    EXPECT_GE(windowRect(offScreen.handle()).left, kScreenWidth);
    frame_.reset();

    // Maximised wins over the off-screen position, which is still set from the part above.
    settings.windowSize = 2;
    CMainFrame& maximized = showMovie(blueMovie());
    EXPECT_TRUE(IsZoomed(maximized.handle()));
}

// Both values reach the control when their message is sent to the frame. The Put lines in the log
// show whether a property was really set or the message was ignored.
TEST_F(MainFrameTest, ScaleModesAndBackgroundColour) {
    settings.miscFlags = 0x1;
    settings.backgroundColour = 0x00336699; // stored as 0x00BBGGRR
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    SendMessageW(frame.handle(), kMessageBackgroundColour, 0, 0);
    // The stored bytes are blue 0x33, green 0x66 and red 0x99. The control takes red first, so the
    // value is turned round to 0x996633.
    EXPECT_TRUE(log_.contains(L"Put\tBackgroundColor\t" + std::to_wstring(0x996633)));
    test::pumpFor(100);
    const RECT client = clientOnScreen(frame.handle());
    EXPECT_EQ(test::screenPixel(client.left + 10, client.top + 10), 0x996633u);

    // Pairs of the setting and the control's own number. They do not follow the same order: 0x100
    // becomes 2 and 0x10 becomes 3.
    const std::pair<std::uint32_t, int> modes[] = {{0x1, 0}, {0x2, 1}, {0x100, 2}, {0x10, 3}};
    for (const auto& [setting, mode] : modes) {
        SendMessageW(frame.handle(), kMessageScaleMode, 0, setting);
        EXPECT_EQ(frame.control.get_ScaleMode().value, mode) << setting;
        EXPECT_TRUE(log_.contains(L"Put\tScaleMode\t" + std::to_wstring(mode)));
    }
    // Counted once and used for both checks below, since neither the unknown scale mode nor the
    // colour without its flag may set a property.
    const auto before = log_.lines(L"Put").size();
    SendMessageW(frame.handle(), kMessageScaleMode, 0, 0x3); // no such setting
    EXPECT_EQ(log_.lines(L"Put").size(), before);

    // Without miscFlags 0x1 the colour is not sent.
    settings.miscFlags = 0;
    SendMessageW(frame.handle(), kMessageBackgroundColour, 0, 0);
    EXPECT_EQ(log_.lines(L"Put").size(), before);
}

TEST_F(MainFrameTest, ScaleModePutsTheMoviesCornerWhereTheMaskWouldBe) {
    // A 640x240 client, twice as wide as the movie; its top-left 40x40 square is painted.
    settings.borderStyle = 0x10001;
    settings.windowSize = 3;
    settings.width = 640;
    settings.height = 240;
    settings.position = 0;
    // Each case has one point for the square and one for the background close to it. Centring a
    // 320 wide movie in 640 shifts it by 160, so the square covers x 160 to 199: 165 is inside,
    // 155 and 205 are not. With exact fit x doubles and the square ends at 80, between 75 and 85.
    struct Case { std::uint32_t scaleMode; POINT corner; POINT background; };
    const Case cases[] = {
        {0x1, {165, 5}, {155, 5}},    // show all: centred, scale 1
        {0x100, {75, 35}, {85, 5}},   // exact fit: 80x40
        {0x2, {5, 5}, {75, 5}},       // no border: scale 2, its top 120 pixels cut (the square is gone)
        {0x10, {165, 35}, {205, 5}},  // no scale: centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleMode);
        settings.scaleMode = c.scaleMode;
        showMovie(ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_CORNER")));
        ASSERT_TRUE(created_);
        test::pumpFor(100);
        const unsigned long corner = test::screenPixel(c.corner.x, c.corner.y);
        // With no border the square lies above the visible part, so its point shows the background
        // colour as well.
        EXPECT_EQ(corner, c.scaleMode == 0x2 ? 0x336699u : 0xCC3300u);
        EXPECT_EQ(test::screenPixel(c.background.x, c.background.y), 0x336699u);
        frame_.reset();
    }
}

// Binary mode keeps bytes of value 10 from being expanded to two. The temporary stream closes at
// the end of the statement, so the file is complete before a frame reads it.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Least significant byte first: 320, which is 0x140, becomes 40 01 00 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Two 40x40 squares of movie pixels: (0,0)-(40,40) and (280,200)-(320,240).
std::vector<std::uint8_t> twoSquaresMask() {
    std::vector<std::uint8_t> region;
    // The layout of a Windows RGNDATA block: a header of 32 bytes, type 1 for rectangles, two of
    // them in 32 bytes, then the bounding box. The next loop adds the rectangles as left, top,
    // right, bottom, making 64 bytes.
    for (std::uint32_t v : {32u, 1u, 2u, 32u, 0u, 0u, 320u, 240u}) putU32(region, v);
    for (std::uint32_t v : {0u, 0u, 40u, 40u, 280u, 200u, 320u, 240u}) putU32(region, v);
    std::vector<std::uint8_t> file;
    // The file starts with the length of the block, 64, so the whole mask is 68 bytes long.
    putU32(file, static_cast<std::uint32_t>(region.size()));
    for (std::uint8_t byte : region) file.push_back(byte);
    return file;
}

// The mask is given in movie pixels and has to be scaled and shifted like the picture, or it would
// cut the window in the wrong places. The points are tested against the region read back from the
// window.
TEST_F(MainFrameTest, MaskRegionFollowsTheScaleMode) {
    settings.borderStyle = 0x10001;
    settings.windowShape = 2;
    settings.maskName = "squares";
    settings.windowSize = 3; // a 640x240 client: twice as wide as the movie
    settings.width = 640;
    settings.height = 240;
    settings.position = 0;
    writeFile(temporary_ + "squares.msk", twoSquaresMask());

    // The second square starts at (280, 200). Exact fit doubles x, so it covers 560 to 639: 635 is
    // inside and 500 is not. With no border its rows become 200 * 2 - 120 = 280 up to 240 * 2 -
    // 120 = 360, so 355 is inside the region although the window ends at 240.
    struct Case { std::uint32_t scaleMode; POINT inside[2]; POINT outside[2]; };
    const Case cases[] = {
        // show all: scale 1, centred horizontally (offset 160)
        {0x1, {{165, 5}, {475, 235}}, {{5, 5}, {635, 235}}},
        // exact fit: x scale 2, y scale 1
        {0x100, {{5, 5}, {635, 235}}, {{100, 5}, {500, 235}}},
        // no border: scale 2, the movie 640x480 centred vertically (offset -120), so both
        // squares lie outside the window, one above and one below
        {0x2, {{5, -100}, {635, 355}}, {{5, 5}, {635, 235}}},
        // no scale: centred (offset 160)
        {0x10, {{165, 5}, {475, 235}}, {{155, 5}, {485, 235}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleMode);
        settings.scaleMode = c.scaleMode;
        CMainFrame& frame = showMovie(blueMovie());
        ASSERT_TRUE(created_);
        framework::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(frame.handle(), region.get()), ERROR);
        for (const POINT& p : c.inside) EXPECT_TRUE(PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
        for (const POINT& p : c.outside) EXPECT_FALSE(PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
        frame_.reset();
    }

    // A damaged mask, or none, leaves the window rectangular.
    for (const auto& bytes : {std::vector<std::uint8_t>{1, 2, 3}, std::vector<std::uint8_t>(64, 0xFF)}) {
        // The first file is shorter than the four-byte length. The second announces 0xFFFFFFFF
        // bytes where only 60 follow.
        writeFile(temporary_ + "squares.msk", bytes);
        CMainFrame& frame = showMovie(blueMovie());
        framework::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
        // ERROR is what GetWindowRgn returns for a window without a region.
        EXPECT_EQ(GetWindowRgn(frame.handle(), region.get()), ERROR);
        frame_.reset();
    }
    settings.maskName = "missing";
    CMainFrame& frame = showMovie(blueMovie());
    framework::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(frame.handle(), region.get()), ERROR);
}

// Builds a small projector: a few bytes of program, the movie, and the movie's length in the last
// four bytes, from which its start can be counted back. The frame must take its size from the
// embedded movie, as if that had been opened directly.
TEST_F(MainFrameTest, ProjectorIsSizedFromItsMovie) {
    std::ifstream in(blueMovie(), std::ios::binary);
    const std::vector<std::uint8_t> movie{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(movie.empty());
    std::vector<std::uint8_t> projector{'M', 'Z', 0x90, 0x00, 0x03};
    for (std::uint8_t byte : movie) projector.push_back(byte);
    putU32(projector, static_cast<std::uint32_t>(movie.size()));
    const std::string path = temporary_ + "projector.exe";
    writeFile(path, projector);

    settings.borderStyle = 0x10001;
    CMainFrame& frame = showMovie(path);
    ASSERT_TRUE(created_);
    EXPECT_EQ(frame.control.movieWidth, 320);
    EXPECT_TRUE(test::sameRect(windowRect(frame.handle()), RECT{0, 0, 320, 240}));
    // The control plays the copy in the temporary folder.
    const auto movies = log_.lines(L"Put");
    bool copyPlayed = false;
    for (const auto& line : movies)
        copyPlayed |= line.find(L"Movie\t" + wideFromAnsi(temporary_)) != std::wstring::npos;
    EXPECT_TRUE(copyPlayed);

    // A URL goes to the control unread: the size is unknown.
    EXPECT_TRUE(frame.loadMovie("http://127.0.0.1:1/none.swf"));
    // The 320 of the projector must not be kept for a movie whose size is not known.
    EXPECT_EQ(frame.control.movieWidth, 0);
}

// Used for its address: it sits in the import table between the two redirectImport calls below.
// The signature and calling convention are those of PrintDlgA.
BOOL WINAPI refusingPrintDialog(LPPRINTDLGA) { return FALSE; }

// redirectImport returns the pointer it replaces, so swapping in another function reveals the
// present one. That must differ from the function comdlg32 itself exports, which means the import
// was already redirected when the control was loaded.
TEST_F(MainFrameTest, PrintImportGoesToTheShell) {
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    ASSERT_NE(frame.control.module(), nullptr);
    // Whatever the import holds now is the shell's handler: redirect it once more to see it.
    void* current = framework::redirectImport(frame.control.module(), "comdlg32.dll", "PrintDlgA",
                                              reinterpret_cast<void*>(&refusingPrintDialog));
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comdlg32.dll"), "PrintDlgA")));
    // Puts the shell's handler back, so the control does not keep a pointer to the test's
    // function.
    framework::redirectImport(frame.control.module(), "comdlg32.dll", "PrintDlgA", current);
}

// The key goes to the control, not the frame, because the control has the focus in normal use. The
// table covers the path from key message to closed window; the combinations of modifiers are
// tested on isExitKey alone.
TEST_F(MainFrameTest, ExitKeysAndClose) {
    struct Case { const char* what; std::uint32_t exitKeys; WPARAM key; bool closes; };
    const Case cases[] = {
        {"Esc without exit keys", 0x0, VK_ESCAPE, false},
        {"Esc with 0x1", 0x1, VK_ESCAPE, true},
        {"hot key without Ctrl down", 0x10, 'Q', false},
    };
    settings.hotKeyCode = 'Q';
    settings.hotKeyModifiers = 0x2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.exitKeys = c.exitKeys;
        CMainFrame& frame = showMovie(blueMovie());
        ASSERT_TRUE(created_);
        const auto closes = log_.lines(L"Close").size();
        // The last argument describes a real release: repeat count 1, with the top two bits saying
        // that the key was down and is now going up.
        SendMessageW(frame.control.handle(), WM_KEYUP, c.key, 0xC0000001);
        test::pumpFor(50);
        EXPECT_EQ(IsWindow(frame.handle()) == FALSE, c.closes);
        // The log goes on from case to case, so the control must have been closed once more than
        // before, or not at all.
        EXPECT_EQ(log_.lines(L"Close").size(), closes + (c.closes ? 1 : 0));
        frame_.reset();
    }
}

TEST_F(MainFrameTest, CloseReleasesTheControlAndDestroysTheFrame) {
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    // Kept now, because the control no longer exists after the close and could not be asked for
    // its window.
    HWND controlWindow = frame.control.handle();
    SendMessageW(frame.handle(), kMessageClose, 0, 0);
    EXPECT_FALSE(IsWindow(frame.handle()));
    EXPECT_FALSE(IsWindow(controlWindow));
    EXPECT_FALSE(frame.control.exists());
    EXPECT_TRUE(log_.contains(L"Close"));
    // The message loop was told to end.
    MSG message;
    // PM_REMOVE takes the quit message out of the queue, so it is not left for the pumping in
    // TearDown.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Checks the accelerator resource itself, then that the frame passes focus on, since key presses
// reach the movie only through the focused control.
TEST_F(MainFrameTest, CtrlOOpensAndActivationFocusesTheControl) {
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAcceleratorsId));
    ASSERT_NE(table, nullptr);
    ACCEL entries[8];
    // The buffer has room for more entries than expected, so an added accelerator shows up as a
    // wrong count.
    const int count = CopyAcceleratorTableW(table, entries, 8);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0].key, 'O');
    // The mask includes Alt and Shift, so they must be absent, while unrelated flag bits are
    // ignored.
    EXPECT_EQ(entries[0].fVirt & (FCONTROL | FVIRTKEY | FALT | FSHIFT), FCONTROL | FVIRTKEY);
    EXPECT_EQ(entries[0].cmd, kCommandFileOpen);

    SetFocus(frame.handle());
    // Makes sure the focus really starts outside the control; otherwise the check after
    // WM_ACTIVATE would prove nothing.
    ASSERT_NE(GetFocus(), frame.control.handle());
    SendMessageW(frame.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), frame.control.handle());
    SetFocus(frame.handle());
    SendMessageW(frame.handle(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(GetFocus(), frame.control.handle());
}

// A user's drag is imitated by the two size-move messages around SetWindowPos, and the correction
// is expected after the second. The ratio applies to the client area: 300 high gives 300 * 4/3 =
// 400 wide, and 480 wide gives 480 / (4/3) = 360 high.
TEST_F(MainFrameTest, KeepRatioAfterAUserResize) {
    settings.keepRatio = 1;
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    const RECT start = windowRect(frame.handle());
    // What the borders and caption add to the 320x240 client; the expected window sizes below are
    // client sizes plus these.
    const int frameWidth = (start.right - start.left) - 320, frameHeight = (start.bottom - start.top) - 240;
    // The bottom border dragged 60 pixels down: the height stays, the width follows.
    SendMessageW(frame.handle(), WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(frame.handle(), nullptr, 0, 0, start.right - start.left, start.bottom - start.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(frame.handle(), WM_EXITSIZEMOVE, 0, 0);
    RECT now = windowRect(frame.handle());
    EXPECT_EQ(now.bottom - now.top, 240 + 60 + frameHeight);
    EXPECT_EQ(now.right - now.left, 400 + frameWidth);
    EXPECT_EQ(now.left, start.left);
    EXPECT_EQ(now.top, start.top);
    // The control still covers the client area.
    EXPECT_TRUE(test::sameRect(clientOnScreen(frame.control.handle()), clientOnScreen(frame.handle())));

    // The right border: the height follows the width.
    SendMessageW(frame.handle(), WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(frame.handle(), nullptr, 0, 0, 480 + frameWidth, now.bottom - now.top, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(frame.handle(), WM_EXITSIZEMOVE, 0, 0);
    now = windowRect(frame.handle());
    EXPECT_EQ(now.bottom - now.top, 360 + frameHeight);

    // Without keepRatio nothing is corrected.
    settings.keepRatio = 0;
    SendMessageW(frame.handle(), WM_ENTERSIZEMOVE, 0, 0);
    // With the ratio kept, 480 wide would have been corrected to 360 high; here the 100 has to
    // stay.
    SetWindowPos(frame.handle(), nullptr, 0, 0, 480 + frameWidth, 100 + frameHeight, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(frame.handle(), WM_EXITSIZEMOVE, 0, 0);
    now = windowRect(frame.handle());
    EXPECT_EQ(now.bottom - now.top, 100 + frameHeight);
}

// The system may end the process once WM_ENDSESSION has been answered, so the release and the
// clean-up have to happen while the message is being handled. The checks therefore follow
// SendMessageW directly, without pumping.
TEST_F(MainFrameTest, SessionEndReleasesTheControlAndRunsTheExitCleanUp) {
    int cleanUps = 0;
    CMainFrame& frame = makeFrame();
    ASSERT_TRUE(created_);
    (void)frame;
    // A frame whose context has the clean-up: made again with it.
    frame_.reset();
    FrameContext context;
    context.settings = &settings;
    context.temporaryFolder = temporary_;
    context.onSessionEnd = [&] { ++cleanUps; };
    frame_ = std::make_unique<CMainFrame>(std::move(context));
    ASSERT_TRUE(frame_->createMainFrame(nullptr));
    // FALSE means that the shutdown was called off, so the control must stay and no clean-up may
    // run.
    SendMessageW(frame_->handle(), WM_ENDSESSION, FALSE, 0); // the session goes on
    EXPECT_TRUE(frame_->control.exists());
    EXPECT_EQ(cleanUps, 0);
    SendMessageW(frame_->handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(frame_->control.exists());
    EXPECT_TRUE(log_.contains(L"Close"));
    EXPECT_EQ(cleanUps, 1);
}

// Closes the message box the frame shows, reading its text first.
class MessageBoxCloser {
public:
    // thread_ is the last member, so stop_ and text_ are ready before run() starts.
    MessageBoxCloser() : thread_([this] { run(); }) {}
    // stop_ ends the search early when no box has appeared; without it the join could wait for the
    // full five seconds of polling.
    ~MessageBoxCloser() {
        stop_ = true;
        thread_.join();
    }
    std::string text() const { return text_; }

private:
    void run() {
        for (int i = 0; i < 500 && !stop_; ++i) {
            // The window class of system dialogs, message boxes among them.
            HWND box = FindWindowW(L"#32770", nullptr);
            char text[256] = {};
            // The static text of a message box, once the box has filled it in.
            if (box && GetDlgItemTextA(box, 0xFFFF, text, sizeof text) > 0) {
                // Stored before the button press is posted, so the text is in place by the time
                // the box goes away.
                text_ = text;
                // Same effect as a click on OK. Posting returns at once, so this thread does not
                // wait for the one that shows the box.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
    std::atomic<bool> stop_{false};
    std::string text_;
    std::thread thread_;
};

// The counter belongs to the hook, not to one frame, so the test compares it with its earlier
// value. Exactly one more call means that the movie's print request passed through the handler
// once.
TEST_F(MainFrameTest, TheMoviesPrintGoesThroughTheShellsHandler) {
    const unsigned before = PrintDialogHook::calls();
    {
        // Without a printer the system's dialog may say so in a box: it is closed.
        MessageBoxCloser closer;
        showMovie(ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_PRINT")));
        ASSERT_TRUE(created_);
        test::pumpFor(300);
    }
    test::pumpFor(100);
    EXPECT_EQ(PrintDialogHook::calls(), before + 1);
    bool printed = false;
    for (const auto& line : log_.lines(L"Log")) printed |= line.find(L"PrintDlgA") != std::wstring::npos;
    EXPECT_TRUE(printed);
}

// The message box blocks makeFrame() until someone answers it, so the closer has to be running on
// its own thread beforehand. After the failure the frame object still exists, but without a
// window.
TEST_F(MainFrameTest, ControlThatCannotBeCreatedFailsWithTheMessage) {
    test::setEnvironment(L"LUMOX_STANDIN_FAIL", L"create");
    std::string shown;
    {
        MessageBoxCloser closer;
        makeFrame();
        Sleep(50);
        shown = closer.text();
    }
    test::setEnvironment(L"LUMOX_STANDIN_FAIL", L"");
    EXPECT_FALSE(created_);
    EXPECT_EQ(shown, "Failed to load the Adobe Flash Player!");
    EXPECT_EQ(frame_->handle(), nullptr);
}

TEST_F(MainFrameTest, PackagedControlFileIsUsed) {
    // The stand-in copied in as the package's control file.
    const std::wstring copy = test::makeTempFolder(L"fp") + L"\\player.ocx";
    // The copy has a path of its own, so comparing flashPlayerFile with it tells the packaged
    // control from the registered one, although both are the same program.
    ASSERT_TRUE(test::copyFile(test::fileFromEnvironment("LUMOX_TEST_STANDIN"), copy));
    additionalFiles_["FP/player.ocx"] = ansiFromWide(copy);
    // The contents are a movie under a text file's name, so the file exists and can be read but is
    // no control.
    additionalFiles_["FP/readme.txt"] = ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE"));
    flashPlayer_ = package::FlashPlayerRecord{package::FlashPlayerKind::ControlFile, "FP/player.ocx"};
    CMainFrame& frame = showMovie(blueMovie());
    ASSERT_TRUE(created_);
    EXPECT_EQ(frame.flashPlayerFile, copy);
    frame_.reset();

    // A file that is no control file is not used.
    flashPlayer_ = package::FlashPlayerRecord{package::FlashPlayerKind::QuietInstaller, "FP/readme.txt"};
    CMainFrame& registered = showMovie(blueMovie());
    // The frame still gets created, with the registered control in place of the unusable file.
    EXPECT_EQ(registered.flashPlayerFile, registeredControlFile(framework::CShockwaveFlash::kClassId));
}

} // namespace
} // namespace lumox::mainframe
