// SysTray and Clipboard under Wine, over the test frame: the notification icon's record, its
// messages to the frame and the handlers they call, the icon of Behaviour.bShowInSystemTray, and
// text and bitmaps through the real clipboard (including blocks other programs could leave).
#include "shell/objects/tests/shell_objects_fixture.h"

#include "shell/objects/drag_source.h"
#include "shell/objects/drop_target.h"
#include "shell/objects/status_bar.h"
#include "shell/objects/tray_icon.h"

#include "engine/strings/string_record.h"
#include "hostlib/image/image_class.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <map>

#include <cstdlib>
#include <vector>

namespace lumox::objects {
namespace {

class DesktopObjectsTest : public ShellObjectsTest {
protected:
    void SetUp() override {
        ShellObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        trayIcon = mainframe::ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_TRAY_ICON"));
        InstallTrayNotifications(*frame_);
    }
    void TearDown() override {
        RemoveTrayIcon();
        ReplaceTrayIcon(nullptr);
        TrayIcon() = TrayIconRecord{};
        SetTrayDefaultHandler(nullptr);
        ShellObjectsTest::TearDown();
    }
    void Notify(WPARAM id, UINT mouse) { SendMessageW(frameWindow(), kTrayMessage, id, static_cast<LPARAM>(mouse)); }

    // Puts raw bytes on the clipboard in `format`, as another program could.
    void Place(UINT format, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        if (!bytes.empty()) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
            SetClipboardData(format, block);
        }
        CloseClipboard();
    }
    std::vector<std::uint8_t> Read(UINT format) {
        std::vector<std::uint8_t> bytes;
        if (!OpenClipboard(nullptr)) return bytes;
        if (HANDLE data = GetClipboardData(format)) {
            const auto* p = static_cast<const std::uint8_t*>(GlobalLock(data));
            if (p != nullptr) bytes.assign(p, p + GlobalSize(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return bytes;
    }

    std::string trayIcon;
};

TEST_F(DesktopObjectsTest, TrayRecordDefaultsAndWrites) {
    Eval("trace(String(Application.SysTray)); trace(_Tray_ === Application.SysTray); trace(_Tray_.tip === '');"
         "trace(_Tray_.balloonTimeout); trace(_Tray_.useDefaultHandler); trace(_Tray_.onLClicked);"
         "trace(_Tray_.add()); trace(_Tray_.remove()); trace(_Tray_.showBalloonTip());");
    EXPECT_EQ(Traced(), "[object SysTray]|true|true|3000|true|undefined|false|false|false");

    Eval("_Tray_.tip = 12; _Tray_.balloonTitle = true; _Tray_.balloonTimeout = 2500.7; _Tray_.balloonTimeout = 'x';"
         "_Tray_.useDefaultHandler = 0; _Tray_.onLClicked = 5;"
         "trace(_Tray_.tip); trace(_Tray_.balloonTitle); trace(_Tray_.balloonTimeout); trace(_Tray_.useDefaultHandler);"
         "trace(_Tray_.onLClicked);");
    EXPECT_EQ(Traced(), "12|true|2500|false|undefined");
    // Texts are kept whole; the shell gets them cut to its fields.
    Eval("var t = ''; for (var i = 0; i < 200; i++) t += 'x'; _Tray_.tip = t; trace(_Tray_.tip.length);");
    EXPECT_EQ(Traced(), "200");

    struct Case { const char* value; int flag; };
    for (const Case& c : {Case{"'info'", 1}, Case{"'WARNING'", 2}, Case{"'Error'", 3}, Case{"'warn'", 0},
                          Case{"'error'", 3}, Case{"7", 3}, Case{"null", 3}, Case{"''", 0}}) {
        Eval(std::string("_Tray_.balloonIcon = ") + c.value + "; trace(_Tray_.balloonIcon);");
        EXPECT_EQ(TrayIcon().balloonIcon, c.flag) << c.value;
        EXPECT_EQ(Traced(), "undefined") << c.value;  // write only
    }
}

TEST_F(DesktopObjectsTest, IconFromAFileIsAddedOnceAndRemoved) {
    ASSERT_FALSE(trayIcon.empty());
    Eval("_Tray_.icon = 'no such file.ico'; trace(_Tray_.add());");
    EXPECT_EQ(Traced(), "false");
    for (char& ch : trayIcon) if (ch == '\\') ch = '/';
    Eval("_Tray_.icon = '" + trayIcon + "'; _Tray_.tip = 'Tip'; trace(_Tray_.add()); trace(_Tray_.add());"
         "trace(_Tray_.tip = 'Other'); _Tray_.balloonTip = 'Text'; _Tray_.balloonIcon = 'warning';"
         "trace(_Tray_.showBalloonTip());");
    EXPECT_EQ(Traced(), "true|false|Other|true");
    EXPECT_TRUE(TrayIcon().shown);
    EXPECT_EQ(TrayIcon().owner, frameWindow());
    // The shell knows the icon: modifying it succeeds until it is removed.
    NOTIFYICONDATAA probe{};
    probe.cbSize = 488;
    probe.hWnd = frameWindow();
    probe.uID = kTrayIconId;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &probe));
    Eval("trace(_Tray_.remove()); trace(_Tray_.remove()); trace(_Tray_.showBalloonTip());");
    EXPECT_EQ(Traced(), "false|false|false");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &probe));
}

TEST_F(DesktopObjectsTest, MouseMessagesCallTheHandlersByTheTable) {
    Eval("_Tray_.useDefaultHandler = false; var self = [];"
         "_Tray_.onMouseMove = function () { trace('move ' + (this === _Tray_)); };"
         "_Tray_.onLClicked = function () { trace('l'); }; _Tray_.onRClicked = function () { trace('r'); };"
         "_Tray_.onLDblClicked = function () { trace('ldbl'); }; _Tray_.onRDblClicked = function () { trace('rdbl'); };");
    trace.texts.clear();
    for (UINT mouse : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK,
                       WM_RBUTTONDBLCLK, WM_MBUTTONUP})
        Notify(kTrayIconId, mouse);
    Notify(kTrayIconId + 1, WM_LBUTTONUP);  // another icon's id
    EXPECT_EQ(Traced(), "move true|l|r|ldbl|rdbl");

    // With the built-in handling, only the hook hears of it.
    std::vector<UINT> builtIn;
    SetTrayDefaultHandler([&](HWND frame, UINT mouse) {
        EXPECT_EQ(frame, frameWindow());
        builtIn.push_back(mouse);
    });
    Eval("_Tray_.useDefaultHandler = true;");
    Notify(kTrayIconId, WM_LBUTTONUP);
    Notify(kTrayIconId, WM_RBUTTONUP);
    EXPECT_EQ(Traced(), "");
    EXPECT_EQ(builtIn, (std::vector<UINT>{WM_LBUTTONUP, WM_RBUTTONUP}));
}

TEST_F(DesktopObjectsTest, AContextThatEndedLeavesNoHandlers) {
    Eval("_Tray_.useDefaultHandler = false; _Tray_.onLClicked = function () { trace('old'); };");
    frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    trace.texts.clear();
    Notify(kTrayIconId, WM_LBUTTONUP);  // no context: nothing runs
    Eval("trace(_Tray_.onLClicked); trace(_Tray_.useDefaultHandler);");
    Notify(kTrayIconId, WM_LBUTTONUP);
    // The record is the process's, the handlers were the old context's.
    EXPECT_EQ(Traced(), "undefined|false");
}

TEST_F(DesktopObjectsTest, BehaviourShowsAndRemovesTheApplicationIcon) {
    settings.behaviour = 0;
    Eval("trace(Application.Behaviour.bShowInSystemTray); Application.Behaviour.bShowInSystemTray = true;"
         "trace(Application.Behaviour.bShowInSystemTray); trace(_Tray_.tip);");
    EXPECT_EQ(Traced(), "false|true|Objects");
    EXPECT_EQ(settings.behaviour, 0x1002u);
    EXPECT_TRUE(TrayIcon().shown);
    ASSERT_NE(TrayIcon().icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(TrayIcon().icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Writing true again keeps one icon; false removes it.
    Eval("Application.Behaviour.bShowInSystemTray = true; trace(_Tray_.add());"
         "Application.Behaviour.bShowInSystemTray = false; trace(Application.Behaviour.bShowInSystemTray);");
    EXPECT_EQ(Traced(), "false|false");
    EXPECT_FALSE(TrayIcon().shown);
    EXPECT_EQ(settings.behaviour, 0x2u);
    Eval("Application.Behaviour.bShowInSystemTray = 'yes';");
    EXPECT_EQ(settings.behaviour, 0x2u);
}

TEST_F(DesktopObjectsTest, TextThroughTheClipboard) {
    Eval("trace(String(Application.clipboard)); trace(_Clipboard_.copyText(5)); trace(_Clipboard_.copyText());"
         "trace(_Clipboard_.copyText('Gr\\u00fc\\u00dfe'));");
    EXPECT_EQ(Traced(), "[object Clipboard]|false|false|true");
    const std::vector<std::uint8_t> ansi = Read(CF_TEXT);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ansi.data())), "Gr\xfc\xdf" "e");
    Eval("trace(_Clipboard_.paste() == 'Gr\\u00fc\\u00dfe');");
    EXPECT_EQ(Traced(), "true");

    // Another program's UTF-16 with a character outside the code page.
    const char16_t euro[] = u"\u20ac \u00e9";
    Place(CF_UNICODETEXT, std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(euro),
                                                    reinterpret_cast<const std::uint8_t*>(euro) + sizeof euro));
    Eval("var p = _Clipboard_.paste(); trace(p.length); trace(p.charCodeAt(0)); trace(p.charCodeAt(2));");
    EXPECT_EQ(Traced(), "3|8364|233");

    Place(CF_TEXT, {});
    Eval("trace(_Clipboard_.paste() === null);");
    EXPECT_EQ(Traced(), "true");
    // Text with no terminating NUL is not read past its block (Wine's conversion to UTF-16 ends
    // it inside the block).
    Place(CF_TEXT, {'a', 'b', 'c', 'd'});
    Eval("var p = _Clipboard_.paste(); trace(p === null || (p.length <= 4 && 'abcd'.indexOf(p) == 0));");
    EXPECT_EQ(Traced(), "true");
}

#pragma pack(push, 1)
struct SmallDib {
    BITMAPINFOHEADER header;
    std::uint8_t pixels[2][4];  // 1 x 2 at 24 bits, rows padded to 4
};
#pragma pack(pop)

std::vector<std::uint8_t> DibBytes(const SmallDib& dib) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&dib);
    return std::vector<std::uint8_t>(p, p + sizeof dib);
}

SmallDib ValidDib() {
    SmallDib dib{};
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = 1;
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 24;
    dib.header.biCompression = BI_RGB;
    dib.pixels[0][2] = 0xFF;  // red, bottom row
    return dib;
}

TEST_F(DesktopObjectsTest, BitmapsFromTheClipboard) {
    Place(CF_DIB, DibBytes(ValidDib()));
    Eval("var i = _Clipboard_.pasteBitmap(); trace(String(i)); trace(i.width); trace(i.height);");
    EXPECT_EQ(Traced(), "[object Image]|1|2");

    // Blocks whose header claims more than they hold, or nonsense, give undefined.
    std::vector<std::vector<std::uint8_t>> bad;
    SmallDib tall = ValidDib();
    tall.header.biHeight = 3;
    bad.push_back(DibBytes(tall));
    SmallDib huge = ValidDib();
    huge.header.biWidth = 0x7FFFFFFF;
    huge.header.biHeight = -0x7FFFFFFF;
    bad.push_back(DibBytes(huge));
    SmallDib header = ValidDib();
    header.header.biSize = 0x10000;
    bad.push_back(DibBytes(header));
    SmallDib depth = ValidDib();
    depth.header.biBitCount = 7;
    bad.push_back(DibBytes(depth));
    SmallDib palette = ValidDib();
    palette.header.biBitCount = 8;
    palette.header.biClrUsed = 1000;
    bad.push_back(DibBytes(palette));
    bad.push_back({1, 2, 3});
    for (std::size_t i = 0; i < bad.size(); ++i) {
        Place(CF_DIB, bad[i]);
        Eval("trace(_Clipboard_.pasteBitmap());");
        EXPECT_EQ(Traced(), "undefined") << i;
    }
    Place(CF_TEXT, {'x', 0});
    Eval("trace(_Clipboard_.pasteBitmap());");
    EXPECT_EQ(Traced(), "undefined");
}

BITMAPINFOHEADER HeaderOf(const std::vector<std::uint8_t>& dib) {
    BITMAPINFOHEADER header{};
    if (dib.size() >= sizeof header) std::memcpy(&header, dib.data(), sizeof header);
    return header;
}

TEST_F(DesktopObjectsTest, BitmapsOfTheScreenAndTheMovie) {
    HDC screen = GetDC(nullptr);
    const int screenWidth = GetDeviceCaps(screen, HORZRES), screenHeight = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    struct Case { const char* arguments; LONG width, height; };
    for (const Case& c : {Case{"", screenWidth, screenHeight}, Case{"10, 20, 40, 30", 30, 10},
                          Case{"10, 20, 10, 30", screenWidth, screenHeight}, Case{"'5', 0, 40, 30", 40, 30},
                          Case{"5.5, 0, 40, 30", 40, 30}}) {
        Eval(std::string("trace(_Clipboard_.copyBitmap_Screen(") + c.arguments + "));");
        EXPECT_EQ(Traced(), "true") << c.arguments;
        const BITMAPINFOHEADER header = HeaderOf(Read(CF_DIB));
        EXPECT_EQ(header.biWidth, c.width) << c.arguments;
        EXPECT_EQ(std::abs(header.biHeight), c.height) << c.arguments;
        EXPECT_EQ(header.biBitCount, 24) << c.arguments;
    }

    // The movie as the control draws it: the background written to the stand-in.
    RECT client{};
    GetClientRect(frame_->control.handle(), &client);
    frame_->control.put_BackgroundColor(0x336699);
    Eval("trace(_Clipboard_.copyBitmap_Movie());");
    EXPECT_EQ(Traced(), "true");
    const std::vector<std::uint8_t> dib = Read(CF_DIB);
    const BITMAPINFOHEADER header = HeaderOf(dib);
    EXPECT_EQ(header.biWidth, client.right);
    EXPECT_EQ(std::abs(header.biHeight), client.bottom);
    ASSERT_GE(dib.size(), header.biSize + 3);
    const std::uint8_t* pixel = dib.data() + header.biSize;
    EXPECT_EQ(pixel[0], 0x99);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0x33);
}

TEST_F(DesktopObjectsTest, StatusBarPanes) {
    Eval("trace(String(Application.StatusBar)); trace(_StatusBar_.backgroundColor == " +
         std::to_string(GetSysColor(COLOR_BTNFACE)) + "); trace(_StatusBar_.progressBarColor == " +
         std::to_string(GetSysColor(COLOR_HOTLIGHT)) + "); trace(_StatusBar_.progress);");
    EXPECT_EQ(Traced(), "[object StatusBar]|true|true|undefined");

    struct Case { const char* names; std::vector<UINT> ids; };
    for (const Case& c : {Case{"['CAPS', 'Mode']", {0xB758, 0xE701, 0xB75A}},
                          Case{"['caps', 'NUM', 'SCRL', 'KANA', 'EXT', 'OVR', 'REC']",
                               {0xB758, 0xB759, 0xE702, 0xE703, 0xE706, 0xE700, 0xE704, 0xE705}},
                          Case{"'CAPS'", {0xB758}}, Case{"[]", {0xB758}}, Case{"", {0xB758}}}) {
        Eval(std::string("trace(_StatusBar_.init(") + c.names + "));");
        EXPECT_EQ(Traced(), "true") << c.names;
        CMyStatusBar* bar = CurrentStatusBar();
        ASSERT_NE(bar, nullptr);
        std::vector<UINT> ids;
        for (std::size_t i = 0; i < bar->paneCount(); ++i) ids.push_back(bar->pane(i).id);
        EXPECT_EQ(ids, c.ids) << c.names;
        EXPECT_EQ(SendMessageW(frame_->statusBar(), SB_GETPARTS, 0, 0), static_cast<LRESULT>(c.ids.size())) << c.names;
        EXPECT_EQ(bar->pane(0).text, "Ready");
    }

    Eval("_StatusBar_.init(['CAPS', 'Mode']);"
         "trace(_StatusBar_.setPaneWidth(0, 100)); trace(_StatusBar_.setPaneWidth(2, 50)); trace(_StatusBar_.setPaneWidth(3, 5));"
         "trace(_StatusBar_.setPaneWidth('1', 5)); trace(_StatusBar_.setPaneText(2, 'abc')); trace(_StatusBar_.setPaneText(3, 'x'));"
         "trace(_StatusBar_.setPaneText(1.5, 'x')); trace(_StatusBar_.disablePane(9, true)); trace(_StatusBar_.disablePane(2, true));"
         "trace(_StatusBar_.setPaneBorder(2, true)); trace(_StatusBar_.setPaneBorder(-1, true)); trace(_StatusBar_.setPaneIcon(1, 'none.ico'));");
    EXPECT_EQ(Traced(), "false|true|false|false|true|false|false|true|true|true|true|false");
    CMyStatusBar* bar = CurrentStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pane(2).text, "abc");
    EXPECT_EQ(bar->pane(2).width, 50);
    EXPECT_TRUE(bar->pane(2).disabled);
    EXPECT_FALSE(bar->pane(2).noBorder);
    EXPECT_TRUE(bar->pane(1).noBorder);
    EXPECT_EQ(bar->pane(1).keyOff, (GetKeyState(VK_CAPITAL) & 1) == 0);
}

TEST_F(DesktopObjectsTest, StatusBarShowsAndPaintsTheProgress) {
    RECT before{};
    GetClientRect(frame_->control.handle(), &before);
    Eval("_StatusBar_.init(['Mode']); trace(_StatusBar_.show()); _StatusBar_.backgroundColor = 0x00ff00;"
         "_StatusBar_.progressBarColor = 0x0000ff; _StatusBar_.progressBarColor = 'x'; trace(_StatusBar_.progressBarColor);");
    EXPECT_EQ(Traced(), "true|255");
    HWND bar = frame_->statusBar();
    ASSERT_TRUE(IsWindowVisible(bar));
    RECT after{}, barRect{};
    GetClientRect(frame_->control.handle(), &after);
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(after.bottom, before.bottom - (barRect.bottom - barRect.top));
    EXPECT_GE(barRect.bottom - barRect.top, 20);

    RECT pane{};
    SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane));
    InflateRect(&pane, -1, -1);
    const int y = (pane.top + pane.bottom) / 2;
    struct Case { const char* progress; int barWidth; };  // -1: no bar
    for (const Case& c : {Case{"-1", -1}, Case{"0", 0}, Case{"40", 40}, Case{"100", 100}, Case{"101", -1}, Case{"'50'", -1}}) {
        Eval(std::string("_StatusBar_.progress = ") + c.progress + ";");
        UpdateWindow(bar);
        test::pumpFor(50);
        HDC dc = GetDC(bar);
        const COLORREF first = GetPixel(dc, pane.left + 1, y);
        const int end = c.barWidth < 0 ? 0 : static_cast<int>(pane.left + (pane.right - 1 - pane.left) * c.barWidth / 100);
        const COLORREF inside = c.barWidth > 1 ? GetPixel(dc, end - 2, y) : CLR_INVALID;
        const COLORREF outside = end < pane.right - 2 ? GetPixel(dc, end + 1, y) : CLR_INVALID;
        ReleaseDC(bar, dc);
        if (c.barWidth > 1) {
            EXPECT_EQ(first, RGB(255, 0, 0)) << c.progress;
            EXPECT_EQ(inside, RGB(255, 0, 0)) << c.progress;
        } else {
            EXPECT_EQ(first, RGB(0, 255, 0)) << c.progress;
        }
        if (outside != CLR_INVALID) {
            EXPECT_EQ(outside, RGB(0, 255, 0)) << c.progress;
        }
    }
    Eval("trace(_StatusBar_.hide());");
    EXPECT_FALSE(IsWindowVisible(bar));
    GetClientRect(frame_->control.handle(), &after);
    EXPECT_EQ(after.bottom, before.bottom);
}

// A data object offering exactly the given blocks, as another program's drag source would.
class TestDataObject final : public IDataObject {
public:
    std::map<CLIPFORMAT, std::vector<std::uint8_t>> blocks;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        const std::vector<std::uint8_t>& bytes = blocks[format->cfFormat];
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override {
        return format != nullptr && (format->tymed & TYMED_HGLOBAL) && blocks.count(format->cfFormat) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

template <typename Unit>
std::vector<std::uint8_t> Units(const std::basic_string<Unit>& text, bool terminated = true) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.c_str());
    return std::vector<std::uint8_t>(p, p + (text.size() + (terminated ? 1 : 0)) * sizeof(Unit));
}

// A DROPFILES block: the header, then the names each with its NUL, then the closing NUL.
std::vector<std::uint8_t> DropFiles(const std::vector<std::u16string>& names, DWORD pFiles = sizeof(DROPFILES)) {
    DROPFILES header{};
    header.pFiles = pFiles;
    header.fWide = TRUE;
    std::vector<std::uint8_t> block(sizeof header);
    std::memcpy(block.data(), &header, sizeof header);
    for (const std::u16string& name : names) {
        const auto units = Units(name);
        block.insert(block.end(), units.begin(), units.end());
    }
    block.push_back(0);
    block.push_back(0);
    return block;
}

const std::string kDropHandlers =
    "_DragDrop_.onDragEnter_Text = function () { trace('enter text'); };"
    "_DragDrop_.onDragEnter_Files = function () { trace('enter files'); };"
    "_DragDrop_.onDragOver_Text = function () { trace('over text'); };"
    "_DragDrop_.onDragOver_Files = function () { trace('over files'); };"
    "_DragDrop_.onDragLeave = function () { trace('leave ' + (this === _DragDrop_)); };"
    "_DragDrop_.onDropText = function (t) { trace('text ' + t + ' ' + arguments.length); };"
    "_DragDrop_.onDropFiles = function (f) { trace('files ' + f.join(',') + ' ' + f.length); };";

TEST_F(DesktopObjectsTest, DropsByTheOfferedFormats) {
    Eval("trace(String(Application.dragdrop)); trace(_DragDrop_.enable); trace(_DragDrop_.onDropText);" + kDropHandlers);
    EXPECT_EQ(Traced(), "[object DragDrop]|false|undefined");
    const UINT dib = CF_DIB;
    struct Case {
        const char* name;
        std::map<CLIPFORMAT, std::vector<std::uint8_t>> blocks;
        DWORD enterEffect, dropEffect;
        const char* traced;
    };
    const Case cases[] = {
        {"text only", {{CF_UNICODETEXT, Units(std::u16string(u"h\u00e9\u20ac"))}}, DROPEFFECT_COPY, DROPEFFECT_COPY,
         "enter text|over text|text h\xe9\x80 1"},  // the trace is in the system code page
        {"files only", {{CF_HDROP, DropFiles({u"C:\\a.txt", u"C:\\b c"})}}, DROPEFFECT_COPY, DROPEFFECT_COPY,
         "enter files|over files|files C:\\a.txt,C:\\b c 2"},
        {"files and text", {{CF_HDROP, DropFiles({u"C:\\a"})}, {CF_TEXT, Units(std::string("t"))}, {CF_UNICODETEXT, Units(std::u16string(u"w"))}},
         DROPEFFECT_COPY, DROPEFFECT_COPY, "enter files|enter text|over files|over text|text w 1"},
        {"files and CF_TEXT", {{CF_HDROP, DropFiles({u"C:\\a"})}, {CF_TEXT, Units(std::string("t"))}},
         DROPEFFECT_COPY, DROPEFFECT_COPY, "enter files|enter text|over files|over text|text t 1"},
        {"CF_TEXT only", {{CF_TEXT, Units(std::string("ansi"))}}, DROPEFFECT_COPY, DROPEFFECT_COPY, "enter text|over text|text ansi 1"},
        {"nothing usable", {{static_cast<CLIPFORMAT>(dib), {1, 2, 3}}}, DROPEFFECT_NONE, DROPEFFECT_NONE, ""},
        {"an empty file list", {{CF_HDROP, DropFiles({})}}, DROPEFFECT_COPY, DROPEFFECT_NONE, "enter files|over files"},
        {"names past the block", {{CF_HDROP, DropFiles({u"C:\\a"}, 4000)}}, DROPEFFECT_COPY, DROPEFFECT_NONE, "enter files|over files"},
        {"text without its NUL", {{CF_UNICODETEXT, Units(std::u16string(u"abc"), false)}}, DROPEFFECT_COPY, DROPEFFECT_NONE,
         "enter text|over text"},
    };
    IDropTarget* target = MovieDropTarget();
    for (const Case& c : cases) {
        TestDataObject data;
        data.blocks = c.blocks;
        trace.texts.clear();
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, POINTL{5, 5}, &effect), S_OK);
        EXPECT_EQ(effect, c.enterEffect) << c.name;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragOver(MK_LBUTTON, POINTL{6, 6}, &effect);
        EXPECT_EQ(effect, c.enterEffect) << c.name;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->Drop(&data, 0, POINTL{6, 6}, &effect), S_OK);
        EXPECT_EQ(effect, c.dropEffect) << c.name;
        EXPECT_EQ(Traced(), c.traced) << c.name;
    }
    TestDataObject data;
    data.blocks[CF_TEXT] = Units(std::string("x"));
    trace.texts.clear();
    DWORD effect = DROPEFFECT_COPY;
    target->DragEnter(&data, 0, POINTL{0, 0}, &effect);
    target->DragLeave();
    EXPECT_EQ(Traced(), "enter text|leave true");
}

TEST_F(DesktopObjectsTest, EnableRegistersTheControlWindowOnce) {
    HWND control = frame_->control.handle();
    Eval("_DragDrop_.enable = true; _DragDrop_.enable = true; trace(_DragDrop_.enable);");
    EXPECT_EQ(Traced(), "true");
    EXPECT_EQ(RegisterDragDrop(control, MovieDropTarget()), DRAGDROP_E_ALREADYREGISTERED);
    Eval("_DragDrop_.enable = false; trace(_DragDrop_.enable);");
    EXPECT_EQ(Traced(), "false");
    EXPECT_EQ(RevokeDragDrop(control), DRAGDROP_E_NOTREGISTERED);
    // The control's release revokes it.
    Eval("_DragDrop_.enable = true;");
    frame_->releaseControl();
    EXPECT_FALSE(DropTargetEnabled());
}

TEST_F(DesktopObjectsTest, AnEndedContextsDropHandlersAreGone) {
    Eval(kDropHandlers);
    frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    TestDataObject data;
    data.blocks[CF_TEXT] = Units(std::string("x"));
    trace.texts.clear();
    DWORD effect = DROPEFFECT_COPY;
    IDropTarget* target = MovieDropTarget();
    target->DragEnter(&data, 0, POINTL{0, 0}, &effect);
    target->Drop(&data, 0, POINTL{0, 0}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));  // accepted, nothing to call
    Eval("trace(_DragDrop_.onDropText);");
    EXPECT_EQ(Traced(), "undefined");
}

TEST_F(DesktopObjectsTest, APressOnTheMovieThenAMoveStartsADragOut) {
    HWND control = frame_->control.handle();
    int calls = 0;
    struct Case { std::uint32_t leftButton; bool region; WPARAM move; int calls; };
    const Case cases[] = {
        {0, false, MK_LBUTTON, 1}, {0, false, MK_SHIFT, 1}, {0, false, 0, 0},
        {2, false, MK_LBUTTON, 0},  // the press never reaches the movie
        {1, false, MK_LBUTTON, 0},  // a window drag is armed instead
        {1, true, MK_LBUTTON, 1},   // outside the drag region: the movie's press
    };
    for (const Case& c : cases) {
        settings.leftButton = c.leftButton;
        frame_->control.dragRegion.reset(c.region ? CreateRectRgn(1000, 1000, 1001, 1001) : nullptr);
        frame_->control.dragOut = [&] { ++calls; };
        calls = 0;
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        SendMessageW(control, WM_MOUSEMOVE, c.move, MAKELPARAM(12, 12));
        SendMessageW(control, WM_MOUSEMOVE, c.move, MAKELPARAM(14, 14));  // once per press
        EXPECT_EQ(calls, c.calls) << c.leftButton << " " << c.move;
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(14, 14));
        SendMessageW(control, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(15, 15));  // released: no drag
        EXPECT_EQ(calls, c.calls) << c.leftButton << " " << c.move;
    }
    settings.leftButton = 0;
    frame_->control.dragRegion.reset();

    // The real slot: the handler's value, then the system's loop (the button is up, so it ends
    // at once).
    Eval("_DragDrop_.onDragGetData = function () { trace('get ' + (this === _DragDrop_)); return 'out text'; };");
    frame_->control.dragOut = nullptr;
    Eval("_DragDrop_.enable = true;");
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(Traced(), "get true");
    Eval("_DragDrop_.enable = false;");
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(Traced(), "");
}

TEST_F(DesktopObjectsTest, DragDataOffersTheValueAsTextOrBitmap) {
    Eval("trace(1);");
    Value text = StringFromWide(engine(), u"out \u00e9");
    DragBlocks blocks = DragBlocksOf(engine(), text);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, CF_TEXT);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[0].second.data())), "out \xe9");
    EXPECT_EQ(blocks[1].first, CF_UNICODETEXT);
    EXPECT_EQ(blocks[1].second.size(), 6 * sizeof(char16_t));
    blocks = DragBlocksOf(engine(), Value::Integer(5));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[0].second.data())), "5");

    SmallDib dib = ValidDib();
    Value picture = ImageValueFromPackedDib(engine(), DibBytes(dib));
    ASSERT_NE(picture.tag, TAG_NULL);
    blocks = DragBlocksOf(engine(), picture);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].first, CF_DIB);
    EXPECT_EQ(HeaderOf(blocks[0].second).biHeight, 2);

    IDataObject* data = NewDragData(DragBlocksOf(engine(), text));
    FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(medium.hGlobal))), u"out \u00e9");
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    format.cfFormat = CF_DIB;
    EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[4];
    ULONG count = 0;
    formats->Next(4, listed, &count);
    EXPECT_EQ(count, 2u);
    formats->Release();
    EXPECT_EQ(data->Release(), 0u);
}

TEST(DropFilesBlocks, PathsAreBoundedAndCut) {
    const std::u16string longName(300, u'x');
    const auto paths = PathsOfDropFiles(DropFiles({longName, u"b"}));
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 2u);
    EXPECT_EQ((*paths)[0].size(), 259u);
    EXPECT_EQ((*paths)[1], "b");
    std::vector<std::uint8_t> unterminated = DropFiles({u"abc"});
    unterminated.resize(unterminated.size() - 4);  // the name's NUL and the list's
    EXPECT_FALSE(PathsOfDropFiles(unterminated));
    EXPECT_FALSE(PathsOfDropFiles({1, 2, 3}));
    EXPECT_FALSE(PathsOfDropFiles(DropFiles({u"a"}, 2)));  // pFiles inside the header
}

} // namespace
} // namespace lumox::objects
