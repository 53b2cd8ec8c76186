// The About box under Wine: its texts, the links resized to their text, the memory lines, and
// the picture in its frame (the package's bitmap, with and without its bottom-left colour left
// out, and the main movie playing in a control). A second thread reads the shown box and the
// screen, then presses OK.
#include "shell/options/about_box.h"

#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "hostlib/ui/testing/dialog_driver.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/options/hyperlink_control.h"
#include "shell/options/options_resources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace lumox::options {
namespace {

using ui::testing::ControlText;
using ui::testing::DialogDriver;
using ui::testing::PressButton;
using ui::testing::WaitForDialog;
using ui::testing::WindowText;

// The word "Version" is put in front unless the text already starts with it in exactly this case;
// an empty version still gives the word and its space.
TEST(AboutTexts, VersionLine) {
    EXPECT_EQ(versionLine("1.2"), "Version 1.2");
    EXPECT_EQ(versionLine("Version 3"), "Version 3");
    EXPECT_EQ(versionLine("version 3"), "Version version 3");  // the prefix is compared as written
    EXPECT_EQ(versionLine(""), "Version ");
}

// Here the scheme is recognised in either case, and a target that already has it keeps its own
// spelling.
TEST(AboutTexts, MailTarget) {
    EXPECT_EQ(mailLinkTarget("someone@example.org"), "mailto:someone@example.org");
    EXPECT_EQ(mailLinkTarget("mailto:someone@example.org"), "mailto:someone@example.org");
    EXPECT_EQ(mailLinkTarget("MAILTO:someone@example.org"), "MAILTO:someone@example.org");
}

TEST(AboutTexts, MemoryLines) {
    // 2048 MB is 2147483648 bytes, and divided by 1024 that is 2097152 KB.
    EXPECT_EQ(memoryTotalLine(2048ull * 1024 * 1024), "Physical memory available to Windows:\t2097152 KB");
    // The argument is the share in use, so 37 leaves 100 - 37 = 63 free. A load above 100 must
    // give 0, not a negative or wrapped number.
    EXPECT_EQ(memoryFreeLine(37), "Memory usage:\t\t\t\t63% Free");
    EXPECT_EQ(memoryFreeLine(150), "Memory usage:\t\t\t\t0% Free");
}

TEST(AboutTexts, PictureByFlags) {
    package::SettingsRecord settings;
    // The sources hold a pointer to the settings, so the flags changed in the loop below reach
    // picturePath without rebuilding them.
    AboutSources sources{&settings, "C:\\m\\main.swf", "C:\\m\\logo.png", "C:\\t\\Kavrel.BK", L""};
    struct Case {
        std::uint32_t aboutFlags;
        std::string path;
        bool movie;
    };
    // 0x10 selects the main movie and 0x100 the additional picture file; with both set, as in
    // 0x110, the movie wins. 0x1000 alone leaves the path at the package's bitmap.
    for (const Case& c : {Case{0x0, "C:\\t\\Kavrel.BK", false}, Case{0x1000, "C:\\t\\Kavrel.BK", false},
                          Case{0x10, "C:\\m\\main.swf", true}, Case{0x100, "C:\\m\\logo.png", false},
                          Case{0x110, "C:\\m\\main.swf", true}}) {
        settings.aboutFlags = c.aboutFlags;
        // Starts as the opposite of the expected answer, so a call that does not set it fails the
        // test.
        bool movie = !c.movie;
        EXPECT_EQ(AboutBox::picturePath(sources, movie), c.path) << std::hex << c.aboutFlags;
        EXPECT_EQ(movie, c.movie) << std::hex << c.aboutFlags;
    }
    // The upper-case extension checks that a movie is recognised whatever the case of its name.
    sources.pictureFile = "C:\\m\\intro.SWF";
    settings.aboutFlags = 0x100;
    bool movie = false;
    AboutBox::picturePath(sources, movie);
    EXPECT_TRUE(movie) << "a movie among the additional files plays";
}

// A 64 x 64 24-bit BMP: the left half `left`, the right half `right` (0x00RRGGBB).
void writeBitmap(const std::string& path, std::uint32_t left, std::uint32_t right) {
    // BMP rows are padded to a multiple of four bytes. 64 * 3 = 192 already is one, so no padding
    // is written; a width of 50 would need 150 bytes padded to 152.
    constexpr int size = 64, rowBytes = size * 3;
    // The 14-byte file header and the 40-byte info header make 54 bytes before the pixels. The
    // vector starts zeroed, so header fields not set below stay 0, which for the compression field
    // means uncompressed.
    std::vector<std::uint8_t> file(54 + rowBytes * size);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    // A positive height means the rows are stored from the bottom up; all rows are alike here, so
    // the order does not show.
    put32(22, size);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t c = x < size / 2 ? left : right;
            std::uint8_t* p = &file[54 + y * rowBytes + x * 3];
            // Pixels are stored blue, green, red: 0x3366CC becomes the bytes CC, 66, 33.
            p[0] = static_cast<std::uint8_t>(c), p[1] = static_cast<std::uint8_t>(c >> 8), p[2] = static_cast<std::uint8_t>(c >> 16);
        }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // box loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// What the second thread read from the box. `shown` stays false when no box was found, so the
// tests check it before they rely on the rest.
struct Seen {
    bool shown = false;
    std::string name, version, copyright, webLink, mailLink, total, free;
    int webWidth = 0, webTextWidth = 0;
    bool centred = false;
    std::uint32_t pictureLeft = 0, pictureRight = 0;
    bool pictureFrameVisible = true;
};

// Gives each test the application object, a folder of its own and settings with known texts.
// show() runs the box on the test's thread while a driver thread reads and closes it.
class AboutBoxTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.enableControlContainer());
        // A dialog cannot create a control whose window class is unknown, so the class is
        // registered before a box is opened.
        ASSERT_TRUE(registerHyperlinkClass(GetModuleHandleW(nullptr)));
        // Ends in a backslash so that the tests can append a file name directly.
        folder_ = mainframe::ansiFromWide(test::makeTempFolder(L"about")) + "\\";
        settings_.applicationName = "Demo Application";
        settings_.version = "1.2";
        settings_.copyright = "(c) Demo";
        settings_.linkText = "www.example.org";
        settings_.linkTarget = "http://www.example.org/";
        settings_.linkColour = RGB(200, 0, 0);
        settings_.mailText = "Write to us";
        settings_.mailTarget = "someone@example.org";
    }

    // Shows the box and reads it from a second thread.
    Seen show(const AboutSources& sources) {
        Seen seen;
        // Started before doModal, which holds this thread until the box closes; the reading and
        // the OK press must therefore come from another thread.
        DialogDriver driver([&seen] {
            HWND box = WaitForDialog([](HWND w) { return WindowText(w) == "About"; });
            if (!box) return;
            seen.shown = true;
            // The colours below are taken from the screen itself, so the box needs time to draw
            // first.
            Sleep(400);  // painted
            seen.name = ControlText(box, LUMOX_ABOUT_NAME);
            seen.version = ControlText(box, LUMOX_ABOUT_VERSION);
            seen.copyright = ControlText(box, LUMOX_ABOUT_COPYRIGHT);
            seen.webLink = ControlText(box, LUMOX_ABOUT_WEB_LINK);
            seen.mailLink = ControlText(box, LUMOX_ABOUT_MAIL_LINK);
            seen.total = ControlText(box, LUMOX_ABOUT_MEMORY_TOTAL);
            seen.free = ControlText(box, LUMOX_ABOUT_MEMORY_FREE);
            HWND web = GetDlgItem(box, LUMOX_ABOUT_WEB_LINK);
            RECT webRect{};
            GetWindowRect(web, &webRect);
            seen.webWidth = webRect.right - webRect.left;
            seen.webTextWidth = hyperlinkTextWidth(web);
            RECT boxRect{};
            GetWindowRect(box, &boxRect);
            const int centreX = (boxRect.left + boxRect.right) / 2, centreY = (boxRect.top + boxRect.bottom) / 2;
            // Halving odd sizes rounds, so one pixel of difference is allowed.
            seen.centred = std::abs(centreX - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 &&
                           std::abs(centreY - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1;
            HWND frame = GetDlgItem(box, LUMOX_ABOUT_PICTURE);
            seen.pictureFrameVisible = IsWindowVisible(frame) != FALSE;
            RECT picture{};
            GetWindowRect(frame, &picture);
            const int y = picture.top + 20;
            // writeBitmap changes colour at column 32, so 10 and 48 lie well inside the left and
            // right halves of a picture drawn from the frame's left edge.
            seen.pictureLeft = test::screenPixel(picture.left + 10, y);
            seen.pictureRight = test::screenPixel(picture.left + 48, y);
            // Comes last because it ends the box, and the windows read above go with it.
            PressButton(box, IDOK);
        });
        AboutBox box(GetModuleHandleW(nullptr), sources);
        EXPECT_EQ(box.doModal(nullptr), IDOK);
        // The driver writes into the local `seen`, so it has to finish before that is returned.
        driver.join();
        return seen;
    }

    framework::WinApp app_;
    std::string folder_;
    package::SettingsRecord settings_;
};

TEST_F(AboutBoxTest, ShowsTheTextsLinksAndMemory) {
    const std::string bitmap = folder_ + "Kavrel.BK";
    // One colour for both halves.
    writeBitmap(bitmap, 0x3366CC, 0x3366CC);
    const Seen seen = show({&settings_, "", "", bitmap, L""});
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.name, "Demo Application");
    EXPECT_EQ(seen.version, "Version 1.2");
    EXPECT_EQ(seen.copyright, "(c) Demo");
    EXPECT_EQ(seen.webLink, "www.example.org");
    EXPECT_EQ(seen.mailLink, "Write to us");
    EXPECT_GT(seen.webTextWidth, 0);
    // The link is resized to its text plus 6 pixels, not left at the width it was created with.
    EXPECT_EQ(seen.webWidth, seen.webTextWidth + 6);
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(seen.total, memoryTotalLine(memory.ullTotalPhys));
    // The free share can change between two readings, so only the text around the number is
    // compared.
    EXPECT_EQ(seen.free.rfind("Memory usage:\t\t\t\t", 0), 0u) << seen.free;
    EXPECT_NE(seen.free.find("% Free"), std::string::npos) << seen.free;
    EXPECT_TRUE(seen.centred);
    EXPECT_EQ(seen.pictureLeft, 0x3366CCu);
}

TEST_F(AboutBoxTest, TransparentPictureLeavesOutTheBottomLeftColour) {
    const std::string bitmap = folder_ + "Kavrel.BK";
    // The left half includes the bottom-left pixel, so its magenta is the colour to be left out;
    // the right half has to survive.
    writeBitmap(bitmap, 0xFF00FF, 0xCC3300);
    settings_.aboutFlags = 0x1000;
    const Seen seen = show({&settings_, "", "", bitmap, L""});
    ASSERT_TRUE(seen.shown);
    // GetSysColor returns 0x00BBGGRR while the pixel is compared as 0x00RRGGBB, so red and blue
    // change places: 0x112233 becomes 0x332211. The left half must show the dialog's face colour.
    EXPECT_EQ(seen.pictureLeft, static_cast<std::uint32_t>(
                                    ((GetSysColor(COLOR_3DFACE) & 0xFF) << 16) | (GetSysColor(COLOR_3DFACE) & 0xFF00) |
                                    ((GetSysColor(COLOR_3DFACE) >> 16) & 0xFF)));
    EXPECT_EQ(seen.pictureRight, 0xCC3300u);
}

TEST_F(AboutBoxTest, MainMoviePlaysInThePictureFrame) {
    settings_.aboutFlags = 0x10;
    const std::string movie = mainframe::ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_GREEN"));
    const Seen seen = show({&settings_, movie, "", "", test::fileFromEnvironment("LUMOX_TEST_STANDIN")});
    ASSERT_TRUE(seen.shown);
    // With a movie the picture frame itself is hidden, yet its rectangle still tells where to
    // sample.
    EXPECT_FALSE(seen.pictureFrameVisible);
    EXPECT_EQ(seen.pictureLeft, 0x33AA33u);
}

TEST_F(AboutBoxTest, MissingPictureLeavesTheFrameEmpty) {
    // No such file is written, so this checks that the box still opens, closes with OK and keeps
    // its frame visible.
    const Seen seen = show({&settings_, "", "", folder_ + "none.bmp", L""});
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.pictureFrameVisible);
}

} // namespace
} // namespace lumox::options
