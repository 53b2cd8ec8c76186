// ActiveX containment against the stand-in control: creation by class id and from a control
// file, the child window, the site, resizing, focus, painting, Draw, tear-down, and clean
// failures.
#include "handle_counts.h"
#include "test_support.h"

#include "framework/activex/control_site.h"
#include "framework/activex/event_sink.h"
#include "framework/flash/shockwave_flash.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <algorithm>
#include <cwctype>

using namespace lumox::framework;

namespace {

// Takes a copy and lowers it, so that paths can be compared without regard to case, as Windows
// treats file names.
std::wstring lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

using test::childRect;
using test::sameRect;

using CanUnloadNow = HRESULT(WINAPI*)();
HRESULT canUnloadNow(HMODULE module) {
    auto f = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    // E_NOTIMPL differs from both S_OK and S_FALSE, so a module without the export fails either
    // expectation.
    return f ? f() : E_NOTIMPL;
}

// Holds a control file loaded. A DLL built with the static MinGW run-time (exceptions, std::mutex)
// leaves two kernel handles behind each time it is loaded and freed under Wine; a test that
// counts the container's handles keeps the file loaded so that only the container is measured.
class ModulePin {
public:
    explicit ModulePin(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
    ModulePin(ModulePin&& other) noexcept : module_(std::move(other.module_)) {}

private:
    UniqueModule module_;
};

// Members are built in order and destroyed in reverse, so the OLE session outlives the parent
// window. Controls are locals of the test bodies and are gone before either.
class Containment : public ::testing::Test {
protected:
    OleSession ole;
    test::ParentWindow parent;
    test::StandinLog log;
    std::wstring standin = test::fileFromEnvironment("LUMOX_TEST_STANDIN");
    // In the parent's client coordinates: 200 wide and 150 high, with right and bottom exclusive.
    RECT area{10, 20, 210, 170};

    // A fatal failure here makes the framework skip the test body, so the tests can rely on all
    // three.
    void SetUp() override {
        ASSERT_TRUE(ole.ok());
        ASSERT_FALSE(standin.empty()) << "LUMOX_TEST_STANDIN names the stand-in control";
        ASSERT_TRUE(parent.handle());
    }
    // Runs after a failed assertion too; the variable belongs to the process and would otherwise
    // reach the tests that follow.
    void TearDown() override { test::setEnvironment(L"LUMOX_STANDIN_FAIL", L""); }

    // Repaints the parent and its children at once, then pumps messages before the caller reads
    // pixels from the screen.
    void redraw() {
        RedrawWindow(parent.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test::pumpFor(150);
    }

    // A second path makes Windows load a second module, separate from the registered file. The
    // check is EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    std::wstring copyOfStandin() {
        const std::wstring copy = test::makeTempFolder(L"copy") + L"\\control-copy.ocx";
        EXPECT_TRUE(test::copyFile(standin, copy));
        return copy;
    }
};

TEST_F(Containment, ByClassIdAsAVisibleChildWithItsId) {
    CShockwaveFlash flash;
    ASSERT_EQ(flash.create(parent.handle(), area), S_OK);
    HWND window = flash.handle();
    ASSERT_TRUE(window);
    EXPECT_EQ(GetParent(window), parent.handle());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetDlgCtrlID(window), 0x459);
    EXPECT_TRUE(sameRect(childRect(window), area));
    EXPECT_EQ(flash.module(), nullptr); // the registered class: COM owns the module

    auto created = log.lines(L"Create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(lower(created[0]).find(L"lumox-standin.ocx"), std::wstring::npos) << created[0];

    HMODULE registered = GetModuleHandleW(standin.c_str());
    ASSERT_TRUE(registered);
    EXPECT_EQ(canUnloadNow(registered), S_FALSE); // a control is alive

    flash.destroyControl();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(flash.handle(), nullptr);
    EXPECT_EQ(log.lines(L"Close").size(), 1u);
    flash.destroyControl(); // exactly once
    EXPECT_EQ(log.lines(L"Close").size(), 1u);
    // COM keeps the registered module loaded for a while; it must be ready to go.
    EXPECT_EQ(canUnloadNow(registered), S_OK);
}

// The container's calls in the order the control saw them: the site before anything else (the
// control asks for OLEMISC_SETCLIENTSITEFIRST), the ambient properties, and the tear-down in
// one order.
TEST_F(Containment, SiteFirstAmbientPropertiesAndTearDownOrder) {
    {
        // The inner scope runs the destructor, and with it the whole tear-down, before the log is
        // read.
        CShockwaveFlash flash;
        ASSERT_EQ(flash.create(parent.handle(), area), S_OK);
    }
    std::vector<std::wstring> calls;
    for (const auto& line : log.lines()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Other lines
        // of the log are left out and their order is not checked.
        const bool container = line.rfind(L"Call\tSetClientSite", 0) == 0 || line.rfind(L"Call\tAdvise", 0) == 0 ||
                               line.rfind(L"Call\tUnadvise", 0) == 0 || line.rfind(L"Call\tAmbient", 0) == 0 ||
                               line.rfind(L"Call\tInPlaceDeactivate", 0) == 0 || line == L"Close";
        if (container) calls.push_back(line);
    }
    const std::wstring locale = std::to_wstring(GetUserDefaultLCID());
    const std::vector<std::wstring> expected = {
        L"Call\tSetClientSite\tsite",
        L"Call\tAdvise\t1",
        L"Call\tAmbient\tUserMode\ttrue",
        L"Call\tAmbient\tUIDead\tfalse",
        L"Call\tAmbient\tLocaleID\t" + locale,
        L"Call\tUnadvise\t1",
        L"Call\tInPlaceDeactivate",
        L"Close",
        L"Call\tSetClientSite\tnull",
    };
    // Whole lists are compared, so a missing, repeated or misplaced call fails. The site is taken
    // away only after Close.
    EXPECT_EQ(calls, expected);
}

TEST_F(Containment, FromACopyInAnotherFolderWhichIsFreedAfterwards) {
    const std::wstring copy = copyOfStandin();
    {
        CShockwaveFlash flash;
        ASSERT_EQ(flash.create(parent.handle(), area, copy), S_OK);
        // GetModuleHandleW adds no reference, so looking the module up does not keep it loaded and
        // the check after the scope stays meaningful.
        HMODULE module = GetModuleHandleW(copy.c_str());
        ASSERT_TRUE(module);
        EXPECT_EQ(flash.module(), module);
        EXPECT_EQ(lower(log.lines(L"Create").at(0)), lower(L"Create\t" + copy));
        EXPECT_EQ(GetDlgCtrlID(flash.handle()), 0x459);
    }
    EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr) << "the control file stays loaded";
    EXPECT_EQ(log.lines(L"Close").size(), 1u);
}

// Two controls of one file: when the first goes, the file says "not yet" and is kept aside; it is
// freed at the next freeUnused after the second has gone.
TEST_F(Containment, AFileStillInUseIsFreedOnceItAllows) {
    const std::wstring copy = copyOfStandin();
    // Held by pointer so that it can be destroyed while the second control, declared after it, is
    // still alive.
    auto first = std::make_unique<CShockwaveFlash>();
    CShockwaveFlash second;
    ASSERT_EQ(first->create(parent.handle(), area, copy), S_OK);
    ASSERT_EQ(second.create(parent.handle(), area, copy, 0x45A), S_OK);
    first.reset();
    EXPECT_TRUE(GetModuleHandleW(copy.c_str()));
    // Destroying the last control does not free the file that was set aside; that takes the
    // freeUnused call below.
    second.destroyControl();
    EXPECT_TRUE(GetModuleHandleW(copy.c_str())) << "kept aside while the second control lived";
    ControlModule::freeUnused();
    EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr);
}

TEST_F(Containment, ResizeMovesTheControlAndFocusGoesToIt) {
    CShockwaveFlash flash;
    ASSERT_EQ(flash.create(parent.handle(), area), S_OK);
    const RECT moved{0, 0, 390, 290};
    flash.moveTo(moved);
    EXPECT_TRUE(sameRect(childRect(flash.handle()), moved));
    SetForegroundWindow(parent.handle());
    flash.focus();
    // GetFocus reports only windows attached to the calling thread's message queue, so this also
    // needs the control's window to live there.
    EXPECT_EQ(GetFocus(), flash.handle());
}

// The movie's background first, then a written BackgroundColor (0x00RRGGBB: swapped bytes fail),
// over exactly the control's client area.
TEST_F(Containment, PaintsTheBackgroundColourOverExactlyItsClientArea) {
    CShockwaveFlash flash;
    ASSERT_EQ(flash.create(parent.handle(), area), S_OK);
    // Screen positions are the parent's origin plus the area, since the pixels are read from the
    // screen.
    const int left = test::ParentWindow::kLeft + area.left, top = test::ParentWindow::kTop + area.top;
    const int right = test::ParentWindow::kLeft + area.right, bottom = test::ParentWindow::kTop + area.bottom;
    auto expectColour = [&](unsigned long colour) {
        redraw();
        // Right and bottom are exclusive: with area.right = 210 the last painted column is 209 and
        // column 210 belongs to the parent. The outside points lie one pixel beyond each edge and
        // must still be white.
        const POINT inside[] = {{left, top}, {right - 1, top}, {left, bottom - 1}, {right - 1, bottom - 1},
                                {(left + right) / 2, (top + bottom) / 2}};
        for (auto p : inside) EXPECT_EQ(test::screenPixel(p.x, p.y), colour) << p.x << "," << p.y;
        const POINT outside[] = {{left - 1, top}, {right, top}, {left, top - 1}, {left, bottom}};
        for (auto p : outside) EXPECT_EQ(test::screenPixel(p.x, p.y), 0xFFFFFFu) << p.x << "," << p.y;
    };
    ASSERT_EQ(flash.put_Movie(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE")), S_OK);
    test::pumpFor(100); // the first frame is entered on the control's timer
    // Red and blue differ in both colours; with the bytes swapped this one would show as 0x996633.
    expectColour(0x336699);
    ASSERT_EQ(flash.put_BackgroundColor(0xCC3300), S_OK);
    expectColour(0xCC3300);
}

TEST_F(Containment, DrawIntoA32BitBitmapGivesTheScreensPixels) {
    CShockwaveFlash flash;
    ASSERT_EQ(flash.create(parent.handle(), area), S_OK);
    ASSERT_EQ(flash.put_BackgroundColor(0x12AB34), S_OK);
    // The control must be on the screen in its new colour first, because the screen is what the
    // drawing is compared with.
    redraw();

    const int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // With 32 bits a pixel the rows have no padding, so pixel (x, y) is found at y * width + x.
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bitmap);
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    // Filled with a colour the control does not use, so that any sampled pixel that draw leaves
    // untouched shows up as a difference.
    std::fill_n(static_cast<DWORD*>(bits), width * height, 0xFF00FFu);
    EXPECT_EQ(flash.draw(dc.get(), RECT{0, 0, width, height}), S_OK);
    // GDI may still hold drawing calls in its batch; they must be carried out before the bits are
    // read directly.
    GdiFlush();
    // The bitmap is selected out again so that its owner can delete it.
    SelectObject(dc.get(), old);

    const auto* pixels = static_cast<const DWORD*>(bits);
    // Steps of 37 and 41 over 150 rows and 200 columns give 5 by 5 sample points, with y up to 148
    // and x up to 164.
    for (int y = 0; y < height; y += 37) {
        for (int x = 0; x < width; x += 41) {
            // The top byte of a BI_RGB pixel carries no colour and is masked off.
            const unsigned long drawn = pixels[y * width + x] & 0xFFFFFF;
            const unsigned long shown =
                test::screenPixel(test::ParentWindow::kLeft + area.left + x, test::ParentWindow::kTop + area.top + y);
            ASSERT_EQ(drawn, shown) << x << "," << y;
        }
    }
    // Ties the result to the colour that was set; the comparison above would also pass if both
    // pictures were wrong in the same way.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x12AB34u);
}

TEST_F(Containment, EachFailureIsCleanNoWindowNoLeakNothingLoaded) {
    const std::wstring copy = copyOfStandin();
    const std::wstring folder = test::makeTempFolder(L"bad");
    const std::wstring notADll = folder + L"\\not-a-dll.ocx";
    {
        HANDLE f = CreateFileW(notADll.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        // 13 characters and the line end make 15 bytes; the terminating null is not written.
        WriteFile(f, "not a control\r\n", 15, &written, nullptr);
        CloseHandle(f);
    }
    const std::wstring noClassObject = test::fileFromEnvironment("LUMOX_TEST_NO_CLASS_OBJECT");
    ASSERT_FALSE(noClassObject.empty());

    struct Case {
        const wchar_t* fail;
        std::wstring file;
    };
    const Case cases[] = {
        {L"classobject", L""}, {L"create", L""}, {L"activate", L""},
        {L"classobject", copy}, {L"create", copy}, {L"activate", copy},
        {L"", notADll}, {L"", noClassObject}, {L"", folder + L"\\missing.ocx"},
    };
    auto runAll = [&](bool checkUnloaded) {
        for (const Case& c : cases) {
            test::setEnvironment(L"LUMOX_STANDIN_FAIL", c.fail);
            // The object lives until the end of the round, so the checks below see what create
            // itself cleaned up, without help from the destructor.
            CShockwaveFlash flash;
            const HRESULT hr = flash.create(parent.handle(), area, c.file);
            EXPECT_TRUE(FAILED(hr)) << "fail=" << testing::PrintToString(std::wstring(c.fail)) << " file="
                                    << testing::PrintToString(c.file);
            EXPECT_FALSE(flash.exists());
            EXPECT_EQ(flash.handle(), nullptr);
            EXPECT_EQ(GetWindow(parent.handle(), GW_CHILD), nullptr) << "a window was left behind";
            // Asked only in the first run; in the second the pins hold the copy loaded, so the
            // check would fail for a reason that has nothing to do with the container.
            if (checkUnloaded && !c.file.empty()) {
                EXPECT_EQ(GetModuleHandleW(c.file.c_str()), nullptr);
            }
        }
        test::setEnvironment(L"LUMOX_STANDIN_FAIL", L"");
    };
    // Besides checking the unloading, this run gets one-time allocations out of the way before the
    // handles are counted.
    runAll(true);
    // The control's own run-time costs kernel handles each time its file is loaded and freed
    // (see ModulePin); held loaded, what is counted is the container's part alone.
    ModulePin pins[] = {ModulePin(standin), ModulePin(copy)};
    // Files set aside earlier are let go before each count, so that they do not blur the
    // difference.
    ControlModule::freeUnused();
    const HandleCounts before = countHandles();
    runAll(false);
    ControlModule::freeUnused();
    EXPECT_EQ(countHandles(), before);
}

TEST_F(Containment, TwoHundredControlsLeaveTheHandleCountsWhereTheyWere) {
    const std::wstring copy = copyOfStandin();
    // Odd rounds use the copy and even ones the registered class, 100 each. A failed ASSERT leaves
    // only this lambda, so the later rounds still run.
    auto cycle = [&](int i) {
        CShockwaveFlash flash;
        ASSERT_EQ(flash.create(parent.handle(), area, i % 2 ? copy : std::wstring()), S_OK) << i;
        // Each round has its own colour; the highest, 0x102030 + 199 = 0x1020F7, still changes
        // only the lowest byte.
        flash.put_BackgroundColor(0x102030 + i);
        UpdateWindow(flash.handle());
    };
    // One round for each source comes first, so that what is set up once and kept is already part
    // of the starting count.
    cycle(0);
    cycle(1);
    ModulePin pins[] = {ModulePin(standin), ModulePin(copy)};
    ControlModule::freeUnused();
    const HandleCounts before = countHandles();
    for (int i = 0; i < 200; ++i) cycle(i);
    ControlModule::freeUnused();
    // Messages still waiting are handled before the second count.
    test::pumpFor(50);
    EXPECT_EQ(countHandles(), before);
    EXPECT_EQ(GetWindow(parent.handle(), GW_CHILD), nullptr);
}

TEST(ControlSite, AmbientPropertiesAndWindowContext) {
    test::ParentWindow parent;
    RECT position{1, 2, 30, 40};
    auto site = ControlSite::create(parent.handle(), position);
    // All values are kept as LONG, the booleans too; the type field says how the result is to be
    // read.
    struct Expected {
        DISPID id;
        VARTYPE type;
        LONG value;
    };
    const Expected expected[] = {
        {DISPID_AMBIENT_USERMODE, VT_BOOL, VARIANT_TRUE},
        {DISPID_AMBIENT_UIDEAD, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_LOCALEID, VT_I4, static_cast<LONG>(GetUserDefaultLCID())},
    };
    for (const auto& e : expected) {
        Variant result;
        DISPPARAMS none{};
        ASSERT_EQ(site->Invoke(e.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.put(), nullptr, nullptr), S_OK);
        EXPECT_EQ(result.type(), e.type) << e.id;
        // VARIANT_TRUE is -1, so a true boolean must convert to -1 and not to 1. A failed
        // conversion becomes -99, which matches no expected value.
        EXPECT_EQ(result.toInt32().value_or(-99), e.type == VT_BOOL ? (e.value ? -1 : 0) : e.value) << e.id;
    }
    Variant unknown;
    DISPPARAMS none{};
    EXPECT_EQ(site->Invoke(DISPID_AMBIENT_FONT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, unknown.put(), nullptr,
                           nullptr),
              DISP_E_MEMBERNOTFOUND);

    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT pos, clip;
    OLEINPLACEFRAMEINFO info{};
    // The caller states the structure's size before the call, as the interface demands.
    info.cb = sizeof info;
    ASSERT_EQ(site->GetWindowContext(frame.put(), document.put(), &pos, &clip, &info), S_OK);
    // Only the frame is checked: a container may return a null document window when document and
    // frame are the same.
    EXPECT_TRUE(frame);
    EXPECT_TRUE(sameRect(pos, position));
    EXPECT_EQ(info.hwndFrame, parent.handle());
    HWND window = nullptr;
    EXPECT_EQ(site->GetWindow(&window), S_OK);
    EXPECT_EQ(window, parent.handle());
    frame.reset();

    // The object itself stays alive through the pointer held here; only its ties to the container
    // are cut.
    site->detach(); // late calls after tear-down find nothing
    EXPECT_EQ(site->CanInPlaceActivate(), S_FALSE);
    EXPECT_EQ(site->GetWindow(&window), E_FAIL);
}

// The wrapper's event handling, without a control: unexpected argument types.
class EventProbe : public CShockwaveFlash {
public:
    using CShockwaveFlash::onEvent;
};

TEST(FlashEvents, ArgumentsInDeclarationOrderConvertedOrRefused) {
    std::vector<std::wstring> seen;
    EventProbe probe;
    probe.onFSCommand = [&](const std::wstring& command, const std::wstring& argument) {
        seen.push_back(command + L"|" + argument);
    };
    // The sink passes on what it receives from Invoke, so the test covers the path from DISPPARAMS
    // to the typed handler without a control.
    auto sink = EventSink::create(CShockwaveFlash::kEventsId, [&](DISPID id, std::vector<Variant>& args, VARIANT* r) {
        return probe.onEvent(id, args, r);
    });
    // The sink must answer to the event interface's own id as well, since that is what a
    // connection point asks for.
    EXPECT_TRUE(sink.as<IDispatch>(CShockwaveFlash::kEventsId));

    VARIANT args[2]; // last to first, as DISPPARAMS holds them
    args[1].vt = VT_BSTR;
    args[1].bstrVal = SysAllocString(L"Gr\u00fc\u00dfe \u2713");
    // A number where the handler takes a text: it is converted, and 42 arrives as "42".
    args[0].vt = VT_I4;
    args[0].lVal = 42;
    DISPPARAMS params{args, nullptr, 2, 0};
    EXPECT_EQ(sink->Invoke(CShockwaveFlash::kFSCommand, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(seen, std::vector<std::wstring>{L"Gr\u00fc\u00dfe \u2713|42"});

    VariantClear(&args[0]);
    args[0].vt = VT_UNKNOWN; // an object is never taken for a text
    args[0].punkVal = sink.get();
    // The variant owns a reference of its own, which the later VariantClear releases; without this
    // the sink would lose one that belongs to the pointer.
    sink->AddRef();
    EXPECT_EQ(sink->Invoke(CShockwaveFlash::kFSCommand, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    // Still one entry: the refused event did not reach the handler.
    EXPECT_EQ(seen.size(), 1u);
    VariantClear(&args[0]);
    VariantClear(&args[1]);

    // The count of 1 makes args[0] the only argument; the null set in it next is refused and not
    // turned into an empty text.
    DISPPARAMS one{args, nullptr, 1, 0};
    args[0].vt = VT_NULL;
    EXPECT_EQ(sink->Invoke(CShockwaveFlash::kFlashCall, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    sink->detach();
    // The same call was refused just above. S_OK now shows that a detached sink no longer passes
    // the event on.
    EXPECT_EQ(sink->Invoke(CShockwaveFlash::kFlashCall, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              S_OK);
}

} // namespace
