// Application, the settings objects and the application functions under Wine, over the test
// frame: what each write does to the window at once, the hot key as text, timers, the trace
// file, the profile, the drag region, the base URL and the file association.
#include "shell/objects/tests/shell_objects_fixture.h"

#include "hostlib/system/windows_key_name.h"
#include "hostlib/ui/application_profile.h"

#include "shell/package/test_host.h"

#include <shlwapi.h>

namespace lumox::objects {
namespace {

using ApplicationTest = ShellObjectsTest;

// A failed call leaves the rectangle all zero, which the position checks then report.
RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST_F(ApplicationTest, ObjectsAndFixedAnswers) {
    // Each trace adds one text, and Traced() is compared as those texts joined by "|". The
    // settings objects are checked through their printed names, so a missing registration shows up
    // here first.
    Eval("trace(String(Application)); trace(String(Application.Appearance)); trace(String(Application.SizeAndPos));"
         "trace(String(Application.Interaction)); trace(String(Application.Behaviour));"
         "trace(Application.isScr); trace(Application.isPreview); trace(Application.traceWnd === null);"
         "trace(Application.SysTray); trace(Application.cmdItems.length >= 0);"
         "trace(getMainWnd() == getMainWnd()); trace(getMainWnd().handle == " + hex(frameWindow()) + ");"
         "trace(getAdditionalFile('missing.txt') === null); trace(getMovies().length);"
         "trace(getAppDir().charAt(getAppDir().length - 1)); trace(getExeName().indexOf(getAppDir()));"
         "trace(encodeURIComponent('a b')); trace(readProfile('S', 'missing'));");
    // The 0 near the end is the index of the application folder within the program's name: the
    // name has to start with that folder, whose last character is the backslash before it.
    EXPECT_EQ(Traced(),
              "[object Application]|[object Appearance]|[object SizeAndPos]|[object Interaction]|[object Behaviour]|"
              "false|false|true|[object SysTray]|true|true|true|true|0|\\|0|a%20b|undefined");
}

TEST_F(ApplicationTest, SettingsWritesChangeTheWindowAtOnce) {
    HWND frame = frameWindow();
    // The second write is a number, which the caption doesn't take; "Changed" has to survive it in
    // both the window and the record.
    Eval("Application.Appearance.caption = 'Changed'; Application.Appearance.caption = 12;");
    char text[64] = {};
    GetWindowTextA(frame, text, sizeof text);
    EXPECT_STREQ(text, "Changed");
    EXPECT_EQ(settings.caption, "Changed");

    Eval("Application.SizeAndPos.setCustomSizeAndPos(100, 50, 320, 240);");
    RECT rect = WindowRect(frame);
    // The arguments are x, y, width and height, so right is 100 + 320 = 420 and bottom is 50 + 240
    // = 290.
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 420);
    EXPECT_EQ(rect.bottom, 290);
    // Wrong counts or types do nothing.
    Eval("Application.SizeAndPos.setCustomPos(10); Application.SizeAndPos.setCustomPos(10, 'a');"
         "Application.SizeAndPos.setCustomSize(1, 2, 3);");
    // setCustomPos(10, 'a') has a usable first argument, so a left edge still at 100 shows that
    // nothing is written until all arguments have passed.
    rect = WindowRect(frame);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 420);

    Eval("Application.SizeAndPos.pos = $ASBOTTOMRIGHT; trace(Application.SizeAndPos.pos);");
    EXPECT_EQ(Traced(), "8");
    // The position setting aligns the window to the whole screen, so its right and bottom edges
    // equal the screen's width and height.
    rect = WindowRect(frame);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));

    // Changing the border of a window already on screen must remove the caption style without
    // leaving the window hidden.
    Eval("Application.Appearance.borderStyle = $BSNONE;");
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & WS_CAPTION, 0);

    // Reads the style back from the window as well as from the property, so a write that reached
    // just the record would fail.
    Eval("Application.Behaviour.bAlwaysOnTop = true; trace(Application.Behaviour.bAlwaysOnTop);");
    EXPECT_EQ(Traced(), "true");
    EXPECT_NE(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Eval("Application.Behaviour.bAlwaysOnTop = false;");
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    Eval("Application.Appearance.windowShape = 'star'; trace(Application.Appearance.windowShape);"
         "Application.Appearance.windowShape = 0; trace(Application.Appearance.windowShape);"
         "Application.Appearance.windowShape = true; trace(Application.Appearance.windowShape);");
    // A name and a number are both accepted, while true is ignored and leaves the 0 before it. The
    // mask name stays "star" after the shape has become a number.
    EXPECT_EQ(Traced(), "star|0|0");
    EXPECT_EQ(settings.maskName, "star");

    // A caption of 300 characters is cut to 259 rather than refused.
    Eval("Application.Appearance.caption = '" + std::string(300, 'c') + "';");
    EXPECT_EQ(settings.caption.size(), 259u);
}

TEST_F(ApplicationTest, WritesBeforeTheWindowIsShownChangeTheRecordOnly) {
    bool shown = false;
    // Stands for the time before start-up has shown the window, when ShellServices::shown() is
    // false.
    services.startupShown = [&] { return shown; };
    const RECT before = WindowRect(frameWindow());
    Eval("Application.SizeAndPos.setCustomSizeAndPos(30, 40, 200, 100); Application.Appearance.borderStyle = $BSNONE;");
    // The record takes the custom size mode (3) and the new numbers, while the window's left and
    // right edges below stay where they were.
    EXPECT_EQ(settings.windowSize, 3u);
    EXPECT_EQ(settings.x, 30);
    EXPECT_EQ(settings.borderStyle, 0x1u);
    const RECT after = WindowRect(frameWindow());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(ApplicationTest, HotKeyAndLocks) {
    Eval("Application.Interaction.hotKey = 'ctrl+alt+q'; trace(Application.Interaction.hotKey);"
         "Application.Interaction.exitKeys = $EKHOTKEY; Application.Interaction.exitKeys = 'x';"
         "trace(Application.Interaction.exitKeys);");
    // The text comes back in capitals whatever case was written. Assigning 'x' to exitKeys is
    // ignored, so the 16 set by $EKHOTKEY remains.
    EXPECT_EQ(Traced(), "CTRL+ALT+Q|16");
    EXPECT_EQ(settings.hotKeyCode, 'Q');
    // Control counts 2 and Alt 4, so both together give 6.
    EXPECT_EQ(settings.hotKeyModifiers, 0x6);
    // A key without a modifier is refused and the old hot key stays; 'None' is the way to clear
    // it.
    Eval("Application.Interaction.hotKey = 'q'; trace(Application.Interaction.hotKey);"
         "Application.Interaction.hotKey = 'None'; trace(Application.Interaction.hotKey);");
    EXPECT_EQ(Traced(), "CTRL+ALT+Q|None");

    std::vector<std::uint32_t> applied;
    services.reapplySystemLocks = [&](std::uint32_t locks) { applied.push_back(locks); };
    Eval("Application.Interaction.bDisableCursor = true; Application.Interaction.bDisableScr = true;"
         "Application.Interaction.bDisableCursor = 'no'; Application.Interaction.bDisableCursor = false;");
    // Three calls for four writes, since 'no' is not a flag. Each call gets the full set of locks:
    // the cursor alone is 0x10, adding the screen saver gives 0x110, and taking the cursor away
    // leaves 0x100.
    EXPECT_EQ(applied, (std::vector<std::uint32_t>{0x10, 0x110, 0x100}));
}

TEST_F(ApplicationTest, HotKeyNamesAreWindowsNames) {
    // Wine spells key names after X keysyms; the expected names come from the system itself.
    const auto name = [](std::uint8_t key, bool extended) { return system::WindowsKeyName(key, extended); };
    Eval("Application.Interaction.hotKey = 'shift+ins'; trace(Application.Interaction.hotKey);"
         "Application.Interaction.hotKey = 'Ctrl+Num 0'; trace(Application.Interaction.hotKey);"
         "Application.Interaction.hotKey = 'ALT+f12'; trace(Application.Interaction.hotKey);");
    EXPECT_EQ(Traced(), "SHIFT+" + name(VK_INSERT, true) + "|CTRL+" + name(VK_NUMPAD0, false) + "|ALT+" + name(VK_F12, false));
    // Each assignment replaces the modifiers of the one before: after Shift and then Ctrl, just
    // Alt (4) is left.
    EXPECT_EQ(settings.hotKeyModifiers, 0x4);
}

TEST_F(ApplicationTest, MessagesModulesAndShape) {
    // 0x112 is WM_SYSCOMMAND and 0xE is WM_GETTEXTLENGTH, hence the comparison with the caption's
    // length. The counter is read after processMsg, once waiting messages have been handled. A
    // handle that is no number gives undefined.
    Eval("var w = getMainWnd(); var about = 0;"
         "w.onMessage = function(m, wp) { if (m == 0x112 && wp == 0x800C) about++; };"
         "Application.about(); trace(processMsg()); trace(about);"
         "trace(Application.sendMessage(w.handle, 0xE) == w.caption.length);"
         "trace(Application.sendMessage('x', 0xE) === undefined);"
         "Application.registerASMethods('movieFunction', 5); trace(typeof movieFunction);");
    EXPECT_EQ(Traced(), "true|1|true|true|object");
    // A pending close is what makes processMsg answer false, so a script loop can end on it. It is
    // cleared again so that the rest of the test runs as before.
    frame_->closePending = true;
    Eval("trace(processMsg());");
    EXPECT_EQ(Traced(), "false");
    frame_->closePending = false;

    Eval("setWindowless('star'); trace(Application.Appearance.windowShape); setWindowless(true);"
         "trace(Application.Appearance.windowShape); setWindowless(); trace(Application.Appearance.windowShape);"
         "setWindowless(5); trace(Application.Appearance.windowShape);");
    // Here true means shape 1, unlike the windowShape property, which ignores it. Calling without
    // an argument goes back to 0.
    EXPECT_EQ(Traced(), "star|1|0|0");
}

// A 16x16 monochrome icon file.
std::string IconFile() {
    std::string bytes;
    // Icon files are little-endian, so the low byte goes first: 0x1234 is written as 34 12. put32
    // builds on that by writing the low half first.
    const auto put16 = [&](unsigned v) { bytes += static_cast<char>(v & 0xFF); bytes += static_cast<char>(v >> 8); };
    const auto put32 = [&](unsigned v) { put16(v & 0xFFFF); put16(v >> 16); };
    // A 40-byte header, two palette entries of 4 bytes, and two one-bit images of 16 rows. A row
    // needs 2 bytes but is padded to 4, so the sum is 40 + 8 + 128 = 176.
    const unsigned imageSize = 40 + 8 + 16 * 4 * 2;
    put16(0); put16(1); put16(1);                                      // icon directory
    bytes += '\x10'; bytes += '\x10'; bytes += '\x02'; bytes += '\0';
    // The image starts at offset 22, after the 6-byte directory and its single 16-byte entry.
    put16(1); put16(1); put32(imageSize); put32(22);
    // The height is given as 32 because an icon's bitmap header counts the colour rows and the
    // mask rows together.
    put32(40); put32(16); put32(32); put16(1); put16(1); put32(0); put32(16 * 4 * 2); put32(0); put32(0); put32(2); put32(0);
    put32(0); put32(0xFFFFFF);                                         // black and white
    for (int row = 0; row < 16; ++row) put32(0x0000FFFF);              // left half white
    for (int row = 0; row < 16; ++row) put32(0);                       // opaque
    return bytes;
}

TEST_F(ApplicationTest, ScriptIconIsTheSmallIconOnly) {
    const std::string path = folder + "small.ico";
    package::writeWholeFile(path, IconFile());
    // Kept for comparison: the script's icon must leave the large class icon alone.
    const auto bigIcon = GetClassLongPtrW(frameWindow(), GCLP_HICON);
    std::string script = "Application.Appearance.icon = '";
    // The path goes into a script string literal, where a single backslash would start an escape,
    // so each one is doubled.
    for (char ch : path) script += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    script += "';";
    Eval(script);
    const auto first = GetClassLongPtrW(frameWindow(), GCLP_HICONSM);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, bigIcon);
    // The window has to report the same handle as its class, since either may be asked for the
    // small icon.
    EXPECT_EQ(static_cast<LONG_PTR>(SendMessageW(frameWindow(), WM_GETICON, ICON_SMALL, 0)), first);
    EXPECT_EQ(GetClassLongPtrW(frameWindow(), GCLP_HICON), bigIcon);
    // A second icon replaces the first, which the frame destroys; icon 128 stays.
    Eval(script + " Application.Appearance.icon = 'C:\\\\missing.ico'; Application.Appearance.icon = 5;");
    // Loading the same file again makes a new handle, so a difference from the first shows that
    // the icon was really replaced.
    const auto second = GetClassLongPtrW(frameWindow(), GCLP_HICONSM);
    EXPECT_NE(second, first);
    ICONINFO info{};
    // GetIconInfo fails on a handle that no longer exists, which is the evidence that the first
    // icon was destroyed and not leaked.
    EXPECT_FALSE(GetIconInfo(reinterpret_cast<HICON>(first), &info));
    EXPECT_EQ(GetClassLongPtrW(frameWindow(), GCLP_HICON), bigIcon);
}

TEST_F(ApplicationTest, ControlCaptureFocusAndRegionTransparency) {
    Eval("Application.captureMouse = true; trace(Application.captureMouse); Application.captureMouse = false;"
         "trace(Application.captureMouse); Application.setFocus = true; trace(Application.setFocus);"
         "Application._stpm = true; trace(Application._stpm); Application._stpm = 1; trace(Application._stpm);"
         "Application._stpm = false; trace(Application._stpm);");
    // captureMouse has to follow both writes. Writing 1 to _stpm leaves it reading true, and only
    // the later false turns it off.
    EXPECT_EQ(Traced(), "true|false|true|true|true|false");
}

TEST_F(ApplicationTest, Timers) {
    // count adds its extra argument and clears its own timer at 5; fail throws on its first run;
    // bump is called by name and needs target as its this. A name that isn't a function and an
    // interval that isn't a number both give the id 0.
    Eval("var ticks = 0; var failures = 0; var id = 0;"
         "function count(step) { ticks += step; if (ticks == 5) Application.clearInterval(id); }"
         "function fail() { failures++; throw 'no'; }"
         "function bump(n) { this.count += n; }"
         "id = Application.setInterval(count, 20, 1);"
         "Application.setInterval(fail, 20);"
         "var target = new Object(); target.count = 0; target.bump = bump;"
         "var byName = Application.setInterval(target, 'bump', 20, 2);"
         "trace(id > 0); trace(Application.setInterval('nothing', 20)); trace(Application.setInterval(count, 'x'));");
    EXPECT_EQ(Traced(), "true|0|0");
    // Long enough for up to 30 periods of 20 ms, so a timer that failed to stop would run well
    // past the expected counts.
    test::pumpFor(600);
    Eval("trace(ticks); trace(failures); trace(target.count > 2); Application.clearInterval(byName);");
    // ticks is exactly 5 because a timer may clear itself from its own callback. failures is 1
    // because a callback that throws isn't called again. Each bump adds 2, so more than 2 means at
    // least two calls.
    EXPECT_EQ(Traced(), "5|1|true");
}

TEST_F(ApplicationTest, TraceFileIsReplacedInTheLiveEngine) {
    lumox::testing::RecordingSink other;
    std::vector<std::string> opened;
    // Stands in for the application's handler: a path gives the recording sink, no path gives
    // null, and each request is noted in order.
    services.replaceTraceFile = [&](const std::optional<std::string>& path) -> TraceSink* {
        opened.push_back(path.value_or("(closed)"));
        return path ? &other : nullptr;
    };
    Eval("Application.traceToFile('C:\\\\trace.txt'); trace('to the new file');");
    EXPECT_EQ(other.texts, (std::vector<std::string>{"to the new file"}));
    Eval("Application.traceToFile(); trace('discarded'); Application.traceToFile(5);");
    // The call without an argument arrives as "(closed)". The call with 5 never gets here, so
    // there are two entries and not three.
    EXPECT_EQ(opened, (std::vector<std::string>{"C:\\trace.txt", "(closed)"}));
    // The engine must hold no sink now; 'discarded' went nowhere, and the local recorder can end
    // without the engine still pointing at it.
    EXPECT_EQ(engine().traceSink, nullptr);
}

TEST_F(ApplicationTest, ProfileTexts) {
    ui::RegistryApplicationProfile profile("Software\\LumoxObjectsTest\\Profile");
    ui::InstallApplicationProfile(&profile);
    // The number is stored as text, and an entry that was never written reads as undefined.
    Eval("writeProfile('Section', 'Entry', 42); trace(readProfile('Section', 'Entry')); trace(readProfile('Section', 'x'));");
    EXPECT_EQ(Traced(), "42|undefined");
    // The installed pointer refers to a local object, so it is taken out before that object ends.
    ui::InstallApplicationProfile(nullptr);
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\LumoxObjectsTest");
}

TEST_F(ApplicationTest, DragRegionAndBase) {
    Eval("Application.setDragRegion(0, 0, 10.7, 10);");
    ASSERT_NE(frame_->control.dragRegion.get(), nullptr);
    RECT box{};
    // The region's bounding box shows how the script's numbers were converted: 10.7 becomes 10.
    GetRgnBox(frame_->control.dragRegion.get(), &box);
    EXPECT_EQ(box.right, 10);
    // A name that can't be found removes the region in force instead of keeping it.
    Eval("Application.setDragRegion('missing');");
    EXPECT_EQ(frame_->control.dragRegion.get(), nullptr);
    // Three numbers don't make a rectangle, so no region is set.
    Eval("Application.setDragRegion(1, 2, 3);");
    EXPECT_EQ(frame_->control.dragRegion.get(), nullptr);

    Eval("Application.setBasePath('attachments'); trace(Application.getBasePath());");
    // 'attachments' is a keyword for the folder of additional files, here "_extra" below the
    // temporary folder, and not a path. The base is a URL, so the backslashes are turned round and
    // it ends with a slash.
    std::string expected = "file:///" + folder + "_extra/";
    for (char& ch : expected) if (ch == '\\') ch = '/';
    EXPECT_EQ(Traced(), expected);
    // The folder has to exist afterwards, though no file has been put in it.
    EXPECT_NE(GetFileAttributesA((folder + "_extra").c_str()), INVALID_FILE_ATTRIBUTES);
    // A folder that doesn't exist is refused, and the former base stays.
    Eval("Application.setBasePath('C:\\\\no such folder'); trace(Application.getBasePath());");
    EXPECT_EQ(Traced(), expected);
}

TEST_F(ApplicationTest, AssociateQuotesTheProgram) {
    Eval("Application.associate('.lxobjtest', 'LumoxObjTest.Doc');");
    char value[1024] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "LumoxObjTest.Doc\\shell\\open\\command", value, &size), ERROR_SUCCESS);
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // Both parts are quoted, so a program path or a document path with spaces stays one argument
    // on the command line.
    EXPECT_EQ(std::string(value), "\"" + std::string(exe) + "\" \"%1\"");
    // RegQueryValueA overwrites size with the length it read, so the buffer's full size is set
    // again before each query.
    size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".lxobjtest", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "LumoxObjTest.Doc");
    // An extension of another class stays.
    Eval("Application.associate('.lxobjtest', 'Other.Doc');");
    size = sizeof value;
    RegQueryValueA(HKEY_CLASSES_ROOT, ".lxobjtest", value, &size);
    // The second association names another class, but the extension already has one and keeps it.
    EXPECT_STREQ(value, "LumoxObjTest.Doc");
    // These are real registry keys that outlast the process. Left behind, the extension would
    // already have a class at the next run.
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "LumoxObjTest.Doc");
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "Other.Doc");
    SHDeleteKeyA(HKEY_CLASSES_ROOT, ".lxobjtest");
}

TEST_F(ApplicationTest, WithoutServicesEverythingFails) {
    // With no services every access has to give its failure value: null for the window, undefined
    // for the caption, false for the capture.
    InstallShellServices(nullptr);
    Eval("trace(getMainWnd() === null); trace(Application.Appearance.caption); Application.Appearance.caption = 'x';"
         "Application.SizeAndPos.setCustomSize(1, 2); trace(Application.captureMouse);");
    EXPECT_EQ(Traced(), "true|undefined|false");
    // The write found no record to change, so the fixture's own caption is still there.
    EXPECT_EQ(settings.caption, "Objects");
    // The installation is process-wide, so it is put back for whatever runs after this body.
    InstallShellServices(&services);
}

} // namespace
} // namespace lumox::objects
