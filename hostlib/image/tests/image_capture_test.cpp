// The Windows members of Image under Wine, with a test player (a hidden frame with the stand-in
// control): the screen, the movie and frame captures, the clipboard, the load into a movie layer,
// and metafiles made here with GDI.
#include "framework/flash/shockwave_flash.h"
#include "framework/tests/test_support.h"
#include "hostlib/image/image_class.h"
#include "hostlib/image/jpeg_codec.h"
#include "hostlib/streams/byte_file.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace lumox {
namespace {

using image::DibImage;

bool IsNull(const Value& v) { return v.is(TAG_NULL); }
// Demands a boolean, so a null or a non-zero number does not pass as true.
bool IsTrue(const Value& v) { return v.is(TAG_BOOLEAN) && v.as.boolean != 0; }
using image::PaletteEntry;

// A Unix path of the build tree as Wine sees it.
std::string WindowsPath(const std::string& unix) {
    // Wine maps drive Z: to the Unix root, so /tmp/a.swf becomes Z:\tmp\a.swf.
    std::string path = "Z:" + unix;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Takes red first, while PaletteEntry stores blue first.
PaletteEntry Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return PaletteEntry{b, g, r, 0}; }
PaletteEntry Black() { return Rgb(0, 0, 0); }

// A shown topmost popup filled with one colour, for the screen to show.
class ColourWindow {
public:
    ColourWindow(const RECT& rect, COLORREF colour) : brush_(CreateSolidBrush(colour)) {
        WNDCLASSA spec{};
        spec.lpfnWndProc = DefWindowProcA;
        spec.hInstance = GetModuleHandleA(nullptr);
        // The class brush does the painting: the default window procedure erases the background
        // with it, so no paint handler is needed.
        spec.hbrBackground = brush_;
        spec.lpszClassName = "LumoxColourWindow";
        // Clears a class left from an earlier window; registering the name again would fail and
        // the old colour would stay in use.
        UnregisterClassA(spec.lpszClassName, spec.hInstance);
        RegisterClassA(&spec);
        window_ = CreateWindowExA(WS_EX_TOPMOST, spec.lpszClassName, "colour", WS_POPUP | WS_VISIBLE, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  spec.hInstance, nullptr);
        UpdateWindow(window_);
        // Runs messages for a while so that the window is on the screen before a test captures it.
        test::pumpFor(300);
    }
    ~ColourWindow() {
        // The window goes first, because a class cannot be unregistered while one of its windows
        // exists.
        DestroyWindow(window_);
        UnregisterClassA("LumoxColourWindow", GetModuleHandleA(nullptr));
        DeleteObject(brush_);
    }

private:
    HBRUSH brush_;
    HWND window_ = nullptr;
};

// Calls the Image members as a script would and looks at the pictures behind the returned values.
// ImageOf returns a reference to the picture held by the value, so the value has to stay alive
// while the reference is used.
class ImageCaptureTest : public testing::PlayerHostClassTest {
protected:
    const DibImage& ImageOf(const Value& v) {
        const DibImage* picture = ImageOfValue(v);
        EXPECT_NE(picture, nullptr);
        // Gives a failed lookup something valid to refer to, so the test reports the failure and
        // does not crash on a null pointer.
        static const DibImage none;
        return picture ? *picture : none;
    }
    // The arguments are the four edges, not a position and a size.
    Value CaptureScreen(int l, int t, int r, int b) {
        return Call("Image", "captureScreen", {Value::Integer(l), Value::Integer(t), Value::Integer(r), Value::Integer(b)});
    }
    Value CaptureFrame(const std::string& movie, int frame, int width, int height) {
        return Call("Image", "captureFrame", {Str(movie), Value::Integer(frame), Value::Integer(width), Value::Integer(height)});
    }
    test::StandinLog log;  // made before the host's control, so that it logs there
};

TEST_F(ImageCaptureTest, ScreenCaptureReadsWhatTheScreenShowsAndBlackBeyondIt) {
    HDC screen = GetDC(nullptr);
    const int screenWidth = GetDeviceCaps(screen, HORZRES), screenHeight = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);

    // Four zeros form an empty rectangle, which asks for the whole screen.
    const DibImage& whole = ImageOf(CaptureScreen(0, 0, 0, 0));
    EXPECT_EQ(whole.width, screenWidth);
    EXPECT_EQ(whole.height, screenHeight);
    EXPECT_EQ(whole.bitCount, 24);

    // The window covers x 40 to 240 and y 60 to 160. The capture of (50, 70)–(150, 120) lies
    // wholly inside it, so its 100 × 50 pixels should all have this colour.
    ColourWindow shown(RECT{40, 60, 240, 160}, RGB(0xC0, 0x60, 0x20));
    const Value part = CaptureScreen(50, 70, 150, 120);
    // A script global refers to the picture, keeping it reachable while its pixels are compared.
    Global("part") = part;
    const DibImage& picture = ImageOf(part);
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(picture.height, 50);
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 49}, {50, 25}})
        EXPECT_EQ(image::PixelColour(picture, x, y), Rgb(0xC0, 0x60, 0x20)) << x << "," << y;

    // Half of these 20 columns lie past the right edge of the screen; column 15 is among them and
    // must be black.
    const DibImage& edge = ImageOf(CaptureScreen(screenWidth - 10, 0, screenWidth + 10, 10));
    ASSERT_EQ(edge.width, 20);
    EXPECT_EQ(image::PixelColour(edge, 15, 5), Black());
}

TEST_F(ImageCaptureTest, CaptureSizesPastTheLimitGiveNull) {
    // Ten thousand million pixels, which must be refused and not allocated.
    EXPECT_TRUE(IsNull(CaptureScreen(0, 0, 100000, 100000)));
    EXPECT_TRUE(IsNull(Call("Image", "captureMovie", {Value::Integer(0), Value::Integer(0), Value::Integer(100000),
                                               Value::Integer(100000)})));
}

TEST_F(ImageCaptureTest, CopyPutsThePackedDibOnTheClipboard) {
    const Value sample = Call("Image", "load", {Str(std::string(LUMOX_IMAGE_SAMPLES) + "/bmp-8bit.bmp")});
    Global("sample") = sample;
    const Value captured = CaptureScreen(0, 0, 33, 17);  // an odd width: padded rows
    Global("captured") = captured;
    // The two pictures cover both layouts: an 8-bit one with a colour table and a 24-bit one
    // without.
    for (const Value& picture : {sample, captured}) {
        ASSERT_NE(ImageOfValue(picture), nullptr);
        ASSERT_TRUE(IsTrue(Call(picture, "copy")));
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(CF_DIB);
        ASSERT_NE(data, nullptr);
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(data));
        const auto expected = *PackedDibOfValue(picture);
        // GlobalAlloc may round a block up, so the size may exceed the DIB, and the comparison
        // covers just the expected bytes.
        ASSERT_GE(GlobalSize(data), expected.size());
        EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
        // The clipboard owns the handle, so it is unlocked but not freed.
        GlobalUnlock(data);
        CloseClipboard();
    }
}

TEST_F(ImageCaptureTest, CopyWhileAnotherWindowHoldsTheClipboardGivesFalse) {
    const Value captured = CaptureScreen(0, 0, 8, 8);
    Global("captured") = captured;
    ColourWindow holder(RECT{0, 0, 10, 10}, RGB(0, 0, 0));
    // ColourWindow does not expose its handle, so the window is found by its class name.
    HWND other = FindWindowA("LumoxColourWindow", nullptr);
    // Opening the clipboard for this window makes an attempt to open it for another window fail
    // until it is closed.
    ASSERT_TRUE(OpenClipboard(other));
    const bool copiedWhileHeld = IsTrue(Call(captured, "copy"));
    CloseClipboard();
    EXPECT_FALSE(copiedWhileHeld);
    // The same call works once the clipboard is free, which shows that the holder caused the
    // refusal.
    EXPECT_TRUE(IsTrue(Call(captured, "copy")));
}

TEST_F(ImageCaptureTest, LoadImageWritesOneJpegALevelAndAsksTheControlToLoadIt) {
    const Value picture = CaptureScreen(0, 0, 40, 30);
    Global("picture") = picture;
    // Lists the files in the host's temporary folder whose names start with the prefix of the
    // layer pictures.
    auto layerFiles = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(host->temporaryFolder()))
            if (entry.path().filename().string().rfind("~SPIC", 0) == 0) found.push_back(entry.path());
        return found;
    };
    ASSERT_TRUE(IsTrue(Call(picture, "loadImage", {Value::Integer(1)})));
    const auto first = layerFiles();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].extension(), ".jpg");
    const auto loads = log.lines(L"Call\tLoadMovie\t1\t" + first[0].wstring());
    EXPECT_EQ(loads.size(), 1u) << "the stand-in was asked to load the file into level 1";
    image::Warnings warnings;
    // Decoding the file shows that it is a real JPEG of the picture's size, not just a file with
    // that extension.
    const auto jpeg = image::DecodeJpeg(*streams::readBytesFromFile(first[0].string(), 1 << 20), warnings);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 40);
    EXPECT_EQ(jpeg->height, 30);

    ASSERT_TRUE(IsTrue(Call(picture, "loadImage", {Value::Integer(1)})));
    const auto second = layerFiles();
    ASSERT_EQ(second.size(), 1u) << "the second load into level 1 replaces the first file";
    // The new file has another name, so a replaced picture is not mistaken for the one loaded
    // before.
    EXPECT_NE(second[0], first[0]);
    ASSERT_TRUE(IsTrue(Call(picture, "loadImage", {Value::Integer(2)})));
    EXPECT_EQ(layerFiles().size(), 2u) << "another level keeps its own";
}

TEST_F(ImageCaptureTest, MovieCaptureIsTheControlsViewOfItsClientArea) {
    ASSERT_HRESULT_SUCCEEDED(host->control().put_Movie(std::wstring(L"") + [] {
        // Widening the path character by character is enough for ASCII paths.
        const std::string p = WindowsPath(LUMOX_IMAGE_MOVIE_BLUE);
        return std::wstring(p.begin(), p.end());
    }()));
    // Gives the control time to take up the movie before its view is captured.
    test::pumpFor(200);
    RECT client{};
    GetClientRect(host->control().handle(), &client);
    const DibImage& whole = ImageOf(Call("Image", "captureMovie", {Value::Integer(0), Value::Integer(0),
                                                                 Value::Integer(0), Value::Integer(0)}));
    // A client rectangle starts at (0, 0), so its right and bottom edges are the width and height.
    EXPECT_EQ(whole.width, client.right);
    EXPECT_EQ(whole.height, client.bottom);
    EXPECT_EQ(image::PixelColour(whole, client.right / 2, client.bottom / 2), Rgb(0x33, 0x66, 0x99));
    // The edges 10 to 30 and 10 to 20 give a part of 20 × 10 pixels.
    const DibImage& part = ImageOf(Call("Image", "captureMovie", {Value::Integer(10), Value::Integer(10),
                                                                Value::Integer(30), Value::Integer(20)}));
    EXPECT_EQ(part.width, 20);
    EXPECT_EQ(part.height, 10);
    EXPECT_EQ(image::PixelColour(part, 5, 5), Rgb(0x33, 0x66, 0x99));
}

// The length of the stand-in's frame mark in the bottom row.
int FrameMarkLength(const DibImage& picture, PaletteEntry background) {
    // Counts from the left until the first background pixel; a row without one gives the picture's
    // full width.
    int length = 0;
    while (length < picture.width && !(image::PixelColour(picture, length, picture.height - 1) == background)) ++length;
    return length;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counted) {
    // The enumeration passes the counter's address through as its parameter, and returning TRUE
    // keeps it going to the last window.
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}
int ChildWindows(HWND parent) {
    int count = 0;
    // Visits nested descendants as well as direct children, so a control left deeper in the frame
    // is counted too.
    EnumChildWindows(parent, CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(ImageCaptureTest, FrameCaptureShowsTheFrameAskedFor) {
    const std::string movie = WindowsPath(LUMOX_IMAGE_MOVIE_FRAMES);
    // Taken before the captures, as the frame already has child windows of its own.
    const int children = ChildWindows(host->mainFrame().handle());
    const Value first = CaptureFrame(movie, 0, 200, 100);
    Global("first") = first;
    const Value third = CaptureFrame(movie, 2, 200, 100);
    Global("third") = third;
    const DibImage& one = ImageOf(first);
    const DibImage& three = ImageOf(third);
    ASSERT_EQ(one.width, 200);
    ASSERT_EQ(one.height, 100);
    // This point is well above the bottom row, so the frame mark cannot cover it.
    EXPECT_EQ(image::PixelColour(one, 100, 20), Rgb(0x33, 0x66, 0x99));
    // The mark grows by 8 pixels a frame: frame 0 shows 8 and frame 2 shows 24, so the lengths
    // tell which frame was drawn.
    EXPECT_EQ(FrameMarkLength(one, Rgb(0x33, 0x66, 0x99)), 8);
    EXPECT_EQ(FrameMarkLength(three, Rgb(0x33, 0x66, 0x99)), 24);
    EXPECT_EQ(ChildWindows(host->mainFrame().handle()), children) << "the hidden control is gone";
}

TEST_F(ImageCaptureTest, FrameCaptureFailuresGiveNullAndLeaveNoWindow) {
    const std::string movie = WindowsPath(LUMOX_IMAGE_MOVIE_FRAMES);
    const int children = ChildWindows(host->mainFrame().handle());
    struct Case {
        const char* name;
        std::string movie;
        int width, height;
    };
    // Each case breaks one thing: the first has a good size but no file, the others a real movie
    // with a bad size.
    const Case cases[] = {
        {"missing file", WindowsPath(LUMOX_IMAGE_MOVIE_FRAMES) + ".missing", 200, 100},
        {"zero width", movie, 0, 100},
        {"negative height", movie, 200, -5},
        {"past the pixel limit", movie, 100000, 100000},
    };
    for (const Case& c : cases) EXPECT_TRUE(IsNull(CaptureFrame(c.movie, 0, c.width, c.height))) << c.name;
    // The count is compared after all the cases, so a hidden control left behind by one of them
    // shows here.
    EXPECT_EQ(ChildWindows(host->mainFrame().handle()), children);
}

TEST_F(ImageCaptureTest, ACapturedMovieReachesNoScript) {
    // Installs a handler that counts commands, so one that leaks from the captured movie would be
    // visible to the script.
    ASSERT_TRUE(RunScript("var called = 0; function onFSCommand(c, a) { called++; } 1").ran);
    const int before = host->eventsRun();
    const int children = ChildWindows(host->mainFrame().handle());
    const Value captured = CaptureFrame(WindowsPath(LUMOX_IMAGE_MOVIE_FSCOMMAND), 0, 50, 50);
    Global("captured") = captured;
    EXPECT_NE(ImageOfValue(captured), nullptr);
    // Leaves time for an event that was posted and not run at once.
    test::pumpFor(300);
    // Proves that the movie did send its command; without this the unchanged counters below would
    // also pass for a silent movie.
    EXPECT_EQ(log.lines(L"FSCommand\tgreet\thello").size(), 1u) << "the captured movie sent its command";
    EXPECT_EQ(host->eventsRun(), before);
    EXPECT_EQ(RunScript("called").last, "0");
    EXPECT_EQ(ChildWindows(host->mainFrame().handle()), children);
}

// Without a player the movie's members give null and false; the screen and the clipboard work.
class ImageWithoutPlayerTest : public testing::HostClassTest {};

// The screen capture and the copy must still work here, so the null and false results come from
// the lacking player and not from a broken host.
TEST_F(ImageWithoutPlayerTest, MovieMembersGiveNullAndFalse) {
    const Value captured = Call("Image", "captureScreen", {Value::Integer(0), Value::Integer(0), Value::Integer(8), Value::Integer(8)});
    Global("captured") = captured;
    ASSERT_NE(ImageOfValue(captured), nullptr);
    EXPECT_TRUE(IsTrue(Call(captured, "copy")));
    EXPECT_FALSE(IsTrue(Call(captured, "loadImage", {Value::Integer(1)})));
    EXPECT_TRUE(IsNull(Call("Image", "captureMovie", {Value::Integer(0), Value::Integer(0), Value::Integer(0), Value::Integer(0)})));
    EXPECT_TRUE(IsNull(Call("Image", "captureFrame", {Str(WindowsPath(LUMOX_IMAGE_MOVIE_FRAMES)), Value::Integer(0),
                                              Value::Integer(20), Value::Integer(20)})));
}

// Metafiles drawn here with GDI: a background of the load's colour, a red rectangle at
// (10, 10)–(50, 30) of a 100 × 60 picture.
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
void DrawPicture(HDC dc) {
    // FillRect leaves out the right and bottom edges, so columns 10 to 49 and rows 10 to 29 turn
    // red. Nothing else is drawn, and the load's background colour shows through there.
    const RECT red{10, 10, 50, 30};
    HBRUSH brush = CreateSolidBrush(kRed);
    FillRect(dc, &red, brush);
    DeleteObject(brush);
}

// Both metafile writers use this resolution, so that a picture of 100 × 60 units comes out at
// about 100 × 60 pixels.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void WriteEmf(const std::string& path) {
    const int dpi = ScreenDpi();
    // Adding half the resolution rounds to the nearest unit: at 96 dpi, 100 pixels become 2646 and
    // 60 pixels 1588.
    const RECT frame{0, 0, (100 * 2540 + dpi / 2) / dpi, (60 * 2540 + dpi / 2) / dpi};  // hundredths of a mm
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
    ASSERT_NE(dc, nullptr);
    DrawPicture(dc);
    // Closing completes the file; deleting the handle afterwards frees the memory and leaves the
    // file on disk.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

// A placeable WMF (box 100 × 60 at the screen's resolution) or the bare metafile.
void WriteWmf(const std::string& path, bool placeable) {
    // With no file name the metafile is recorded in memory, so a header can be put in front of its
    // records.
    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // The recorded window extent lets a player scale the 100 × 60 logical units to whatever size
    // is asked for.
    SetWindowExtEx(dc, 100, 60, nullptr);
    DrawPicture(dc);
    HMETAFILE metafile = CloseMetaFile(dc);
    // With a null buffer the call returns the size needed, and the second call fills the buffer.
    std::vector<std::uint8_t> records(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(metafile);
    std::vector<std::uint8_t> file;
    if (placeable) {
        // The box ends at 100 × 60, and the word after it is the number of units per inch; using
        // the screen's resolution makes one unit one pixel.
        const std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 60, static_cast<std::uint16_t>(ScreenDpi()), 0, 0};
        std::uint16_t checksum = 0;
        // The checksum is the XOR of the ten words before it.
        for (std::uint16_t w : words) checksum ^= w;
        // Words are stored low byte first, so 0xCDD7 is written as D7 CD.
        for (std::uint16_t w : words) file.insert(file.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
        file.insert(file.end(), {static_cast<std::uint8_t>(checksum), static_cast<std::uint8_t>(checksum >> 8)});
    }
    file.insert(file.end(), records.begin(), records.end());
    ASSERT_TRUE(streams::saveBytesToFile(path, file));
}

class MetafileTest : public testing::HostClassTest {
protected:
    // Loads over a green background. The default width and height of 0 ask for the picture's own
    // size.
    Value Load(const std::string& path, int width = 0, int height = 0) {
        return Call("Image", "load", {Str(path), Value::Integer(0x00FF00), Value::Integer(width), Value::Integer(height)});
    }
};

TEST_F(MetafileTest, LoadsAtItsOwnSizeAndAtAGivenSize) {
    WriteEmf(PathOf("picture.emf"));
    WriteWmf(PathOf("picture.wmf"), true);
    const PaletteEntry green = Rgb(0, 0xFF, 0), red = Rgb(0xFF, 0, 0);
    for (const char* name : {"picture.emf", "picture.wmf"}) {
        SCOPED_TRACE(name);
        const Value own = Load(PathOf(name));
        Global("own") = own;
        const DibImage* picture = ImageOfValue(own);
        ASSERT_NE(picture, nullptr);
        // One pixel of tolerance, because the EMF's size passes through hundredths of a millimetre
        // and is rounded on the way.
        EXPECT_NEAR(picture->width, 100, 1);
        EXPECT_NEAR(picture->height, 60, 1);
        EXPECT_EQ(picture->bitCount, 24);
        EXPECT_EQ(image::PixelColour(*picture, 30, 20), red);
        EXPECT_EQ(image::PixelColour(*picture, 80, 45), green);

        // At twice the size the red rectangle should cover (20, 20)–(100, 60).
        const Value twice = Load(PathOf(name), 200, 120);
        Global("twice") = twice;
        const DibImage* larger = ImageOfValue(twice);
        ASSERT_NE(larger, nullptr);
        EXPECT_EQ(larger->width, 200);
        EXPECT_EQ(larger->height, 120);
        EXPECT_EQ(image::PixelColour(*larger, 60, 40), red);
        // This point is red only if the drawing was scaled, as the unscaled rectangle ends at row
        // 30.
        EXPECT_EQ(image::PixelColour(*larger, 20, 40), red);
        EXPECT_EQ(image::PixelColour(*larger, 150, 90), green);
        // The unscaled rectangle would begin exactly here, so green shows that its corner moved as
        // well.
        EXPECT_EQ(image::PixelColour(*larger, 10, 10), green);
    }
}

TEST_F(MetafileTest, AWmfWithoutPlaceableHeaderNeedsASize) {
    WriteWmf(PathOf("bare.wmf"), false);
    // The bare records carry no physical size, so a load without a given size has nothing to go by
    // and returns null.
    EXPECT_TRUE(IsNull(Load(PathOf("bare.wmf"))));
    const Value sized = Load(PathOf("bare.wmf"), 100, 60);
    Global("sized") = sized;
    const DibImage* picture = ImageOfValue(sized);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(image::PixelColour(*picture, 30, 20), Rgb(0xFF, 0, 0));
    // Counting the pictures works without a size, even though loading does not.
    EXPECT_EQ(Text(ToString(*engine, Call("Image", "getCount", {Str(PathOf("bare.wmf"))}))), "1");
}

} // namespace
} // namespace lumox
