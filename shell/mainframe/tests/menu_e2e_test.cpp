// The script menus in a packaged player, as a user meets them: a package built by lumox-pack.exe
// whose start-up module builds a menu bar and makes it the frame's menu, played under Wine; keys
// come from SendInput, the trace file (LUMOX_TRACE) tells what the handlers saw.
#include "hostlib/ui/menu_tree.h"
#include "shell/app/tests/player_run.h"
#include "shell/package/sm_blob.h"
#include "shell/package/test_host.h"
#include "shell/package/win32_host_system.h"
#include "tools/lumox-pack/pe/image_rewriter.h"
#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_reader.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumox::mainframe {
namespace {

using app::test::fromBuildTree;
using package::readWholeFile;
using package::writeWholeFile;

const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
const std::string kMovie = fromBuildTree(LUMOX_MENU_MOVIE);

// The raw string leaves \t as two characters for the script to read as a tab between caption and
// key. The handlers depend on each other: "off" sets saveOff, and the next state request for
// "save" then greys the item. "wait" traces again after its message box returns, so that line
// shows whether the handler ran to its end.
constexpr char kStartup[] = R"(bar = new Menu(); bar.createMenu();
file = new Menu(); file.createPopupMenu();
file.appendItem("save", "Save\tCTRL+S");
file.appendItem("off", "Off\tCTRL+O");
file.appendItem("wait", "Wait\tCTRL+W");
file.appendItem("wide", "Wide\tCTRL+G");
bar.appendItem(file, "File");
trace("setMenu " + bar.setMenu());
bar.enableAccel = true;
saveOff = false;
Menu.onCommand = function (name) {
    trace("command " + name);
    if (name == "off") saveOff = true;
    if (name == "wide") {
        wide = new Menu(); wide.createMenu();
        for (var i = 0; i < 12; i++) wide.appendItem("w" + i, "Wide item " + i);
        trace("wide " + wide.setMenu());
    }
    if (name == "wait") { Dialogs.msgBox("Waiting", "Menu"); trace("handler returns"); }
};
Menu.onUpdateItem = function (name, state) {
    if (name == "save" && saveOff) { state.enable = false; trace("update save off"); }
};
)";

// Tests the condition before looking at the clock, so a condition that already holds costs no
// sleep. The unsigned subtraction stays right when GetTickCount wraps: from 0xFFFFFFF0 to 0x10 it
// gives 32 ms.
bool waitFor(const std::function<bool()>& condition, DWORD ms = 10000) {
    for (const DWORD start = GetTickCount(); !condition(); Sleep(20)) {
        if (GetTickCount() - start > ms) return false;
    }
    return true;
}

// A visible top-level window of the process with that class name ("#32770" a message box,
// "#32768" a pop-up menu), or null.
struct ClassSearch {
    DWORD process;
    const char* className;
    HWND found = nullptr;
};
BOOL CALLBACK findByClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ClassSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // GetClassNameA cuts a longer name to the 15 characters that fit, so a search for a class name
    // longer than that would never match.
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && IsWindowVisible(window) && std::string(name) == search->className) search->found = window;
    // FALSE stops the enumeration at the first match. EnumWindows then returns FALSE as well,
    // which is why shownWindowOf goes by the found field and not by that result.
    return search->found == nullptr;
}
HWND shownWindowOf(DWORD process, const char* className) {
    ClassSearch search{process, className};
    EnumWindows(findByClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Control goes down before the key and comes up after it; entries 0 and 1 are presses, 2 and 3
// releases. One SendInput call keeps other input from getting between them. The keys go to
// whatever window has the focus, so the caller brings the frame to the foreground first.
void pressWithControl(WORD key) {
    INPUT keys[4] = {};
    const WORD order[4] = {VK_CONTROL, key, key, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof(INPUT));
}

// Each test packs a program with pack(), may alter it with replaceMenus(), runs it with start(),
// and then follows it through its windows and the trace file. The destructor body runs before
// scratch_ is destroyed, so a player still running after a failed assertion is terminated before
// its folder goes.
class MenuPlayer : public ::testing::Test {
protected:
    // The GUID gives each test its own registry key, so profiles left by another run cannot
    // influence it.
    MenuPlayer() : scratch_("menu-e2e"), key_("LumoxMenuTest-" + package::Win32HostSystem().newGuid()) {
        dir_ = scratch_.path();
        // CreateDirectoryA makes one level at a time, so "files" has to come before
        // "files\\Movies". Names are joined to dir_ without a separator, so the path must already
        // end in one.
        for (const char* folder : {"files", "files\\Movies", "tmp"}) CreateDirectoryA((dir_ + folder).c_str(), nullptr);
    }
    ~MenuPlayer() override {
        // The handle is null if start() was not reached or failed. For a player that has already
        // ended, TerminateProcess merely fails and the handles still get closed.
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        // This is the first part of the identifier that pack() writes, so the whole subtree,
        // Profile included, is removed.
        SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + key_).c_str());
    }

    // The package with `startup` as its start-up module and `extra` as more description fields.
    std::string pack(const std::string& startup = kStartup, const std::string& extra = "") {
        // EXPECT and not ASSERT in this method: a fatal assertion returns without a value, which
        // does not compile in a function that returns a string.
        EXPECT_TRUE(CopyFileA(kMovie.c_str(), (dir_ + "files\\Movies\\Main.swf").c_str(), FALSE)) << kMovie;
        writeWholeFile(dir_ + "Initialize.lxs", startup);
        // `extra` is placed between the closing brace of "modules" and that of the whole object,
        // so a non-empty one must begin with a comma, as kMenusField does.
        writeWholeFile(dir_ + "app.json", R"({"identifier": ")" + key_ + R"(/Profile", "settings": {"applicationName": "Menus", "caption": "Menus"},
            "mainMovie": "Movies/Main.swf", "files": "files", "compression": 0, "modules": {"Initialize": "Initialize.lxs"})" + extra + "}");
        const std::string exe = dir_ + "app.exe";
        EXPECT_EQ(app::test::runTool(kPack, "\"" + dir_ + "app.json\" -o \"" + exe + "\" --player \"" + kPlayer + "\"",
                                     dir_ + "pack.log"), 0u)
            << readWholeFile(dir_ + "pack.log");
        return exe;
    }

    // Replaces MENUS resources of a built package with records of its own.
    void replaceMenus(const std::string& exe, const std::map<std::string, std::vector<std::uint8_t>>& records) {
        // A failed ASSERT here leaves this method but not the calling test, which goes on with the
        // file as it was.
        std::string error;
        const std::string file = readWholeFile(exe);
        auto image = pack::PeImage::parse(package::Bytes(file.begin(), file.end()), error);
        ASSERT_TRUE(image) << error;
        // The tree starts from the resources already in the file, so what the packer stored, such
        // as the "Main" menu, is still there beside the records put in.
        auto tree = pack::readResources(*image, error);
        ASSERT_TRUE(tree) << error;
        for (const auto& [name, record] : records)
            tree->put({pack::ResourceKey::text("MENUS"), pack::ResourceKey::text(name), 0, 0, package::makeBlob(record)});
        const auto rewritten = pack::rewriteResources(*image, *tree, error);
        ASSERT_TRUE(rewritten) << error;
        // Overwrites the program in place, so it has to happen before start(): Windows does not
        // let a running image be written to.
        writeWholeFile(exe, std::string(rewritten->begin(), rewritten->end()));
    }

    bool start(const std::string& exe) {
        app::test::ChildEnvironment env;
        env.set("TMP", dir_ + "tmp");
        env.set("TEMP", dir_ + "tmp");
        env.set("LUMOX_TRACE", dir_ + "trace.txt");
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // The quotes keep a path with spaces together as the first argument. CreateProcessA takes
        // a non-const buffer, hence the local string.
        std::string commandLine = "\"" + exe + "\"";
        // The null environment argument makes the child inherit this process's environment, so env
        // has to be filled in, and still alive, at this call.
        return CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
    }

    // Reads the file afresh on each call, since the player may still be adding to it. "a\r\nb"
    // gives "a" and "b"; "a\r\n" gives just "a", because the position after the last line end is
    // already the size of the text.
    std::vector<std::string> trace() const {
        std::vector<std::string> lines;
        const std::string text = readWholeFile(dir_ + "trace.txt");
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    // Compares whole lines, so "command save" is not found inside a longer line.
    int traced(const std::string& line) const {
        int count = 0;
        for (const auto& l : trace()) count += l == line;
        return count;
    }
    // `count` is a minimum. A test that needs an exact number checks traced() afterwards.
    bool waitForTrace(const std::string& line, int count = 1) {
        return waitFor([&] { return traced(line) >= count; });
    }

    package::ScratchFolder scratch_;
    std::string key_, dir_;
    // Zeroed so that the destructor can tell whether a process was started.
    PROCESS_INFORMATION process_{};
};

TEST_F(MenuPlayer, TheBarShowsItsAcceleratorsRaiseCommandsAndACloseWaitsForTheHandler) {
    ASSERT_TRUE(start(pack()));
    HWND frame = nullptr;
    ASSERT_TRUE(waitFor([&] { return (frame = app::test::windowOf(process_.dwProcessId, "LumoxMainFrame", true)) != nullptr; }));
    ASSERT_TRUE(waitForTrace("setMenu true")) << readWholeFile(dir_ + "trace.txt");
    // The trace line is written as soon as setMenu returns; the pause gives the frame time to lay
    // out and paint before its sizes and pixels are read.
    Sleep(300);

    // The menu bar sits between the caption and the client area, and the movie fills what is
    // left of the client area.
    EXPECT_NE(GetMenu(frame), nullptr);
    RECT window{}, client{};
    GetWindowRect(frame, &window);
    GetClientRect(frame, &client);
    // AdjustWindowRectEx turns a client rectangle into the window rectangle around it, allowing
    // for one menu row and not for wrapped ones. Equal heights therefore show a bar of exactly one
    // row. Heights are compared, not edges, because the adjusted top becomes negative.
    RECT withMenu = client, withoutMenu = client;
    const auto style = static_cast<DWORD>(GetWindowLongA(frame, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(frame, GWL_EXSTYLE));
    AdjustWindowRectEx(&withMenu, style, TRUE, exStyle);
    AdjustWindowRectEx(&withoutMenu, style, FALSE, exStyle);
    EXPECT_EQ(window.bottom - window.top, withMenu.bottom - withMenu.top);
    EXPECT_GT(withMenu.bottom - withMenu.top, withoutMenu.bottom - withoutMenu.top);
    HWND movie = nullptr;
    // Without a break the last visible child wins, so this relies on the movie's window being the
    // frame's one visible child.
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) movie = child;
    }
    ASSERT_NE(movie, nullptr);
    RECT movieRect{};
    GetWindowRect(movie, &movieRect);
    POINT clientTop{0, 0};
    ClientToScreen(frame, &clientTop);
    EXPECT_EQ(movieRect.top, clientTop.y);
    // A client rectangle starts at 0, so its bottom is also its height.
    EXPECT_EQ(movieRect.bottom - movieRect.top, client.bottom);
    // On the screen: the bar's colour just above the client area.
    HDC screen = GetDC(nullptr);
    // The client origin lies below the menu bar, so three pixels up is inside the bar, and 150 to
    // the right is past its single "File" item. Which of the two system colours fills the bar
    // depends on whether menus are drawn flat.
    const COLORREF barPixel = GetPixel(screen, clientTop.x + 150, clientTop.y - 3);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(barPixel == GetSysColor(COLOR_MENU) || barPixel == GetSysColor(COLOR_MENUBAR)) << std::hex << barPixel;

    // Keys go to the player once it is in the foreground.
    SetCursorPos((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    SetForegroundWindow(frame);
    Sleep(200);
    pressWithControl('S');
    ASSERT_TRUE(waitForTrace("command save")) << readWholeFile(dir_ + "trace.txt");

    // Greyed by onUpdateItem: Ctrl+S asks for the state and raises nothing.
    pressWithControl('O');
    ASSERT_TRUE(waitForTrace("command off"));
    pressWithControl('S');
    ASSERT_TRUE(waitForTrace("update save off"));
    // That nothing happens cannot be waited for, so a fixed pause follows the proof that the
    // second Ctrl+S was handled. The count of 1 is the press made before the item was greyed.
    Sleep(500);
    EXPECT_EQ(traced("command save"), 1);

    // A bar of two rows set while the player runs: the client area shrinks and the movie
    // follows it.
    const LONG oneRow = client.bottom;
    pressWithControl('G');
    ASSERT_TRUE(waitForTrace("wide true"));
    Sleep(300);
    GetClientRect(frame, &client);
    GetWindowRect(movie, &movieRect);
    EXPECT_LT(client.bottom, oneRow);
    EXPECT_EQ(movieRect.bottom - movieRect.top, client.bottom);

    // A close request while a handler waits in a message box: the box ends, the handler
    // returns, then the player ends.
    pressWithControl('W');
    ASSERT_TRUE(waitForTrace("command wait"));
    // The handler traces before it opens the box, so the trace line alone does not show that the
    // box is up.
    ASSERT_TRUE(waitFor([&] { return shownWindowOf(process_.dwProcessId, "#32770") != nullptr; }));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 15000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for a clean end.
    DWORD exitCode = 1;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(traced("handler returns"), 1) << readWholeFile(dir_ + "trace.txt");
}

// A 16 x 16 icon file of one colour (0xAARRGGBB), 32 bits a pixel with its mask.
void writeIconFile(const std::string& path, std::uint32_t colour) {
    std::string bytes;
    // Icon files are little-endian: the image size 1128 (0x468) is written as 68 04 00 00, and the
    // colour 0xFF0000FF as blue FF, green 00, red 00, alpha FF.
    const auto put16 = [&](std::uint16_t v) { bytes += char(v & 0xFF), bytes += char(v >> 8); };
    const auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v)), put16(std::uint16_t(v >> 16)); };
    put16(0), put16(1), put16(1);
    // The size is the 40-byte header, 1024 bytes of pixels and 64 of mask, whose 2-byte rows are
    // padded to 4. The image starts at 22, after the 6-byte directory and its one 16-byte entry.
    bytes += std::string{16, 16, 0, 0}, put16(1), put16(32), put32(40 + 16 * 16 * 4 + 16 * 4), put32(6 + 16);
    // The height is 32 for a 16-pixel icon because it counts the colour rows and the mask rows
    // together.
    put32(40), put32(16), put32(32), put16(1), put16(32);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 16 * 16; ++i) put32(colour);
    for (int i = 0; i < 16; ++i) put32(0);
    writeWholeFile(path, bytes);
}

void clickAt(int x, int y) {
    // The two button events carry no position and act where the cursor is, so it must be moved
    // first.
    SetCursorPos(x, y);
    INPUT clicks[2] = {};
    for (INPUT& c : clicks) c.type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

void press(WORD key) {
    INPUT keys[2] = {};
    for (INPUT& k : keys) k.type = INPUT_KEYBOARD, k.ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

constexpr char kMenusField[] = R"(, "menus": {"Main": [
    {"caption": "File", "children": [
        {"caption": "Save\tCTRL+S", "command": "save", "icon": "blue.ico", "checked": true, "default": true},
        {"separator": true},
        {"caption": "Quit", "command": "quit", "grayed": true}]}]})";

TEST_F(MenuPlayer, APackagedTreeLoadsInAnyCaseWithItsAcceleratorsAndIcons) {
    const std::string exe = pack(R"(m = new Menu();
trace("load " + m.load("Nope") + " " + m.load("main") + " " + m.load("Main"));
trace("setMenu " + m.setMenu());
m.enableAccel = true;
Menu.onCommand = function (name) { trace("command " + name); };
)", kMenusField);
    // Written after packing and before the start, so the icon can reach the menu just from this
    // file at run time.
    writeIconFile(dir_ + "blue.ico", 0xFF0000FF);  // beside the program
    ASSERT_TRUE(start(exe));
    HWND frame = nullptr;
    ASSERT_TRUE(waitFor([&] { return (frame = app::test::windowOf(process_.dwProcessId, "LumoxMainFrame", true)) != nullptr; }));
    ASSERT_TRUE(waitForTrace("setMenu true")) << readWholeFile(dir_ + "trace.txt");
    EXPECT_EQ(traced("load false true true"), 1) << readWholeFile(dir_ + "trace.txt");

    RECT window{};
    GetWindowRect(frame, &window);
    SetCursorPos((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    SetForegroundWindow(frame);
    Sleep(300);
    pressWithControl('S');
    ASSERT_TRUE(waitForTrace("command save")) << readWholeFile(dir_ + "trace.txt");

    // The File menu, opened with a click on the bar, shows the item's icon.
    POINT clientTop{0, 0};
    ClientToScreen(frame, &clientTop);
    // Half a menu row above the client area and 12 pixels from its left edge is on "File", the
    // first item of the bar.
    clickAt(clientTop.x + 12, clientTop.y - GetSystemMetrics(SM_CYMENU) / 2);
    HWND popup = nullptr;
    ASSERT_TRUE(waitFor([&] { return (popup = shownWindowOf(process_.dwProcessId, "#32768")) != nullptr; }));
    Sleep(300);
    RECT r{};
    GetWindowRect(popup, &r);
    int bluePixels = 0;
    HDC screen = GetDC(nullptr);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) bluePixels += GetPixel(screen, x, y) == RGB(0, 0, 255);
    ReleaseDC(nullptr, screen);
    // The icon has 16 x 16 = 256 pixels of pure blue; 100 is enough to tell it from stray ones
    // without requiring it to be drawn whole.
    EXPECT_GE(bluePixels, 100);
    // The first Escape closes the pop-up and the second leaves the bar, so the close request below
    // arrives with no menu open, unlike in the next test.
    press(VK_ESCAPE);
    press(VK_ESCAPE);

    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 15000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

// A close request while the menu bar is open from the keyboard (F10, Down): the menu's loop runs
// inside the control's window procedure, so the frame ends the menu before it releases the
// control; the player ends cleanly instead of returning into a freed control.
TEST_F(MenuPlayer, ACloseWhileTheKeyboardHoldsTheMenuOpenEndsTheMenuFirst) {
    const std::string exe = pack(R"(m = new Menu();
trace("load " + m.load("Main"));
trace("setMenu " + m.setMenu());
)", kMenusField);
    writeIconFile(dir_ + "blue.ico", 0xFF0000FF);
    ASSERT_TRUE(start(exe));
    HWND frame = nullptr;
    ASSERT_TRUE(waitFor([&] { return (frame = app::test::windowOf(process_.dwProcessId, "LumoxMainFrame", true)) != nullptr; }));
    ASSERT_TRUE(waitForTrace("setMenu true")) << readWholeFile(dir_ + "trace.txt");
    RECT window{};
    GetWindowRect(frame, &window);
    SetCursorPos((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    SetForegroundWindow(frame);
    Sleep(300);
    // F10 selects the first item of the bar and Down opens its pop-up. The visible pop-up shows
    // that the menu's loop is running when the close request is posted.
    press(VK_F10);
    Sleep(200);
    press(VK_DOWN);
    ASSERT_TRUE(waitFor([&] { return shownWindowOf(process_.dwProcessId, "#32768") != nullptr; }));

    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 15000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(MenuPlayer, MalformedPackagedTreesGiveFalseAndThePlayerKeepsRunning) {
    const std::string exe = pack(R"(m = new Menu();
trace("bad " + m.load("Cut") + m.load("Deep") + m.load("Lying") + " good " + m.load("Main") + " " + m.setMenu());
)", kMenusField);
    ui::MenuTree good;
    good.items = {{ui::kMenuItemSubMenu, "", "File", "", {{0, "open", "Open", "", {}}, {0, "save", "Save", "", {}}}}};
    // `lying` is copied while `cut` is still complete, so each record ends up with one defect of
    // its own.
    std::vector<std::uint8_t> cut = ui::WriteMenuTree(good), lying = cut;
    cut.resize(cut.size() - 5);
    // The index depends on how the record is laid out, so a change to the format or to the fields
    // before it has to move it.
    lying[30] = 0xFF;  // the item count
    ui::MenuTree deep;
    deep.items = {{0, "leaf", "Leaf", "", {}}};
    // Each pass wraps the tree in one more level, so with the leaf it ends one level past the
    // limit: a limit of 3 would give three "Level" menus and the leaf, 4 in all.
    for (std::size_t i = 0; i < ui::kMaxMenuTreeDepth; ++i) deep.items = {{ui::kMenuItemSubMenu, "", "Level", "", deep.items}};
    replaceMenus(exe, {{"CUT", cut}, {"DEEP", ui::WriteMenuTree(deep)}, {"LYING", lying}});

    ASSERT_TRUE(start(exe));
    HWND frame = nullptr;
    ASSERT_TRUE(waitFor([&] { return (frame = app::test::windowOf(process_.dwProcessId, "LumoxMainFrame", true)) != nullptr; }));
    // One line carries all the results, in order. The same Menu object loads "Main" after three
    // refusals, so a failed load must leave it usable.
    ASSERT_TRUE(waitForTrace("bad falsefalsefalse good true true")) << readWholeFile(dir_ + "trace.txt");
    EXPECT_NE(GetMenu(frame), nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 15000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

} // namespace
} // namespace lumox::mainframe
