// Menu under Wine: the test player host's hidden frame stands in for the main frame, the frame's
// entry points (menu_commands.h) are called as the frame calls them, and pop-up menus shown on
// the test's thread are worked by keys from a second thread.
#include "engine/heap/heap.h"
#include "engine/name_hash.h"
#include "framework/tests/handle_counts.h"
#include "hostlib/testing/host_class_test.h"
#include "hostlib/ui/command_map.h"
#include "hostlib/ui/menu_commands.h"
#include "hostlib/ui/menu_tree.h"
#include "hostlib/ui/testing/dialog_driver.h"

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace lumox {
namespace {

using namespace ui::testing;

// A 16 x 16 icon file of one colour (0xAARRGGBB), 32 bits a pixel with its mask.
void WriteIconFile(const std::string& path, std::uint32_t colour) {
    std::vector<std::uint8_t> bytes;
    const auto put16 = [&](std::uint16_t v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    const auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v)); put16(std::uint16_t(v >> 16)); };
    const std::uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
    put16(0), put16(1), put16(1);                                      // the directory: one icon
    bytes.insert(bytes.end(), {16, 16, 0, 0}), put16(1), put16(32), put32(imageSize), put32(6 + 16);
    put32(40), put32(16), put32(32), put16(1), put16(32);              // the image's header
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 16 * 16; ++i) put32(colour);
    for (int i = 0; i < 16; ++i) put32(0);                             // the mask: all opaque
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ProgramFolder() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder = program;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Text as a script string literal.
std::string Quoted(const std::string& text) {
    std::string literal = "'";
    for (char c : text) literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return literal + "'";
}

std::string ItemText(HMENU menu, UINT position) {
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// A shown pop-up menu of this process.
HWND WaitForPopupMenu() {
    return WaitForWindow({GetCurrentProcessId(), 0}, "#32768", [](HWND) { return true; });
}

std::vector<UINT> gCommands;  // the WM_COMMAND ids RecordCommands saw

LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) gCommands.push_back(LOWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

class MenuTest : public testing::PlayerHostClassTest {
protected:
    HWND frame() { return host->mainFrame().handle(); }

    // Runs script text that must run; its last value as text.
    std::string Run(const std::string& text) {
        const auto outcome = RunScript(text);
        EXPECT_TRUE(outcome.ran) << text << "\n" << outcome.error;
        return outcome.last;
    }

    // The script's menu bar, made the frame's menu: "bar" with a pop-up "file" holding the
    // command items `items` (a script array of [name, caption, icon file] entries).
    HMENU MakeFrameMenu(const std::string& items) {
        Run("bar = new Menu(); bar.createMenu(); file = new Menu(); file.createPopupMenu();"
            "items = " + items + "; for (var i = 0; i < items.length; i++) file.appendItem(items[i][0], items[i][1], items[i][2]);"
            "bar.appendItem(file, 'File'); bar.setMenu();");
        HMENU bar = GetMenu(frame());
        EXPECT_NE(bar, nullptr);
        return bar ? GetSubMenu(bar, 0) : nullptr;
    }

    void Collect() { lumox::Collect(*engine); }
};

TEST_F(MenuTest, MembersAnswerAsTheirMenuAllows) {
    // Each step's calls run in order (an array literal would run them last first); null shows
    // as "null".
    const struct {
        std::vector<const char*> calls;
        const char* results;
    } steps[] = {
        {{"m = new Menu()", "Menu()", "Menu"}, "[object Menu],[object Menu],[object Menu]"},
        // Without a handle everything gives false or null.
        {{"m.appendItem('a', 'A')", "m.insertItem(0)", "m.removeItem(0)", "m.setMenu()", "m.show()", "m.getSubMenu(0)"},
         "false,false,false,false,null,null"},
        {{"m.createMenu()", "m.show()"}, "true,null"},  // a menu bar is no pop-up
        {{"m.appendItem('a', 'A')", "m.appendItem()", "m.appendItem(7, 'x')"}, "true,true,true"},
        {{"m.insertItem(4, 'b', 'B')", "m.insertItem(-1, 'b', 'B')", "m.insertItem(0, 'b', 'B')"}, "false,false,true"},
        {{"m.removeItem(4)", "m.removeItem(-1)", "m.removeItem(3)"}, "false,false,true"},
        {{"m.getSubMenu(0)", "m.getSubMenu(9)"}, "null,null"},
        {{"p = Menu()", "p.createPopupMenu()", "m.appendItem(p, 'Pop')", "m.appendItem(p, 'Again')"},
         "[object Menu],true,true,false"},
        // The appended pop-up is borrowed now, still usable, and cannot take its parent.
        {{"p.appendItem('c', 'C')", "p.appendItem(m, 'Loop')", "m.appendItem(m, 'Self')"}, "true,false,false"},
        {{"s = m.getSubMenu(3)", "s.appendItem('d', 'D')", "s.insertItem(0)", "m.setMenu()"},
         "[object Menu],true,true,true"},
    };
    for (const auto& step : steps) {
        std::string script = "r = [];";
        std::string shown;
        for (const char* call : step.calls) {
            script += std::string("v = ") + call + "; r.push(v === null ? 'null' : '' + v);";
            shown += std::string(call) + "; ";
        }
        EXPECT_EQ(Run(script + "r.join()"), step.results) << shown;
    }

    HMENU bar = GetMenu(frame());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(ItemText(bar, 0), "B");
    EXPECT_EQ(ItemText(bar, 1), "A");
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(ItemText(bar, 3), "Pop");
    HMENU pop = GetSubMenu(bar, 3);
    ASSERT_EQ(GetMenuItemCount(pop), 3);
    EXPECT_EQ(GetMenuState(pop, 0, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(ItemText(pop, 1), "C");
    EXPECT_EQ(ItemText(pop, 2), "D");
}

TEST_F(MenuTest, DestroyingABarInvalidatesItsSubMenusAndReleasesEveryHandle) {
    const HandleCounts before = countHandles();
    Run("bar = new Menu(); bar.createMenu(); sub = new Menu(); sub.createPopupMenu();"
        "sub.appendItem('red', 'Red', " + Quoted(ProgramFolder() + "no-such-icon.ico") + "); bar.appendItem(sub, 'Colours');"
        "view = bar.getSubMenu(0); bar.setMenu();");
    ASSERT_NE(GetMenu(frame()), nullptr);
    // Only the bar's owner destroys it: the collector takes the bar, never the borrowed handle.
    Run("bar = null;");
    Collect();
    EXPECT_EQ(GetMenu(frame()), nullptr);
    EXPECT_EQ(Run("'' + sub.appendItem('x', 'X') + (sub.getSubMenu(0) === null) + (sub.show() === null) +"
                  "view.removeItem(0) + view.setMenu()"),
              "falsetruetruefalsefalse");
    // A new handle of its own brings the object back.
    EXPECT_EQ(Run("'' + sub.createPopupMenu() + sub.appendItem('y', 'Y')"), "truetrue");
    Run("sub = null; view = null;");
    Collect();
    EXPECT_EQ(countHandles(), before);
}

TEST_F(MenuTest, ARemovedSubMenuGoesBackToItsObject) {
    const HandleCounts before = countHandles();
    Run("bar = new Menu(); bar.createMenu(); sub = new Menu(); sub.createPopupMenu(); sub.appendItem('a', 'A');"
        "bar.appendItem(sub, 'Sub'); other = new Menu(); other.createPopupMenu(); inner = new Menu();"
        "inner.createPopupMenu(); other.appendItem(inner, 'Inner'); bar.appendItem(other, 'Other');"
        "inner = null; other = null;");
    Collect();  // the objects of the second sub-menu are gone; the bar owns it
    EXPECT_EQ(Run("'' + bar.removeItem(0) + bar.removeItem(0) + sub.appendItem('b', 'B') + bar.appendItem(sub, 'Again')"),
              "truetruetruetrue");
    Run("bar = null; sub = null;");
    Collect();
    EXPECT_EQ(countHandles(), before);
}

TEST_F(MenuTest, CommandsRaiseOnCommandWithTheItsNameAndTheClassAsThis) {
    HMENU file = MakeFrameMenu("[['save', 'Save'], ['save', 'Save again'], ['boom', 'Boom']]");
    ASSERT_NE(file, nullptr);
    Run("Menu.onCommand = function (name) { trace('command ' + name + ' ' + (this == Menu));"
        "  if (name == 'boom') throw 'Boom!'; };"
        "Menu.onCommand = 5;");  // a function only: this store is ignored
    EXPECT_EQ(Run("typeof Menu.onCommand + ' ' + typeof new Menu().onCommand"), "function function");
    const UINT save = GetMenuItemID(file, 0), again = GetMenuItemID(file, 1), boom = GetMenuItemID(file, 2);
    EXPECT_NE(save, again);

    sink.texts.clear();
    EXPECT_TRUE(ui::RunMenuCommand(save));
    EXPECT_TRUE(ui::RunMenuCommand(boom));  // its error goes to the trace; the next still fires
    EXPECT_TRUE(ui::RunMenuCommand(again));
    EXPECT_FALSE(ui::RunMenuCommand(0xE101));  // not a script command: left to the frame
    ASSERT_EQ(sink.texts.size(), 4u);
    EXPECT_EQ(sink.texts[0], "command save true");
    EXPECT_EQ(sink.texts[1], "command boom true");
    EXPECT_NE(sink.texts[2].find("Boom!"), std::string::npos) << sink.texts[2];
    EXPECT_EQ(sink.texts[3], "command save true");
    EXPECT_EQ(host->eventsRun(), 3);
}

TEST_F(MenuTest, UpdateItemAppliesEnableCheckAndCaption) {
    HMENU file = MakeFrameMenu("[['save', 'Save\\tCTRL+S'], ['keep', 'Keep'], ['other', 'Other']]");
    ASSERT_NE(file, nullptr);
    CheckMenuItem(file, 1, MF_BYPOSITION | MF_CHECKED);
    Run("asked = []; Menu.onUpdateItem = function (name, state) { asked.push(name);"
        "  if (name == 'save') { state.enable = false; state.check = 1; state.caption = 'Saved'; }"
        "  if (name == 'other') { state.caption = 42; state.check = false; } };");
    ui::UpdateMenuPopup(file);
    EXPECT_EQ(Run("asked.join()"), "save,keep,other");
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(ItemText(file, 0), "Saved");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), UINT(MF_CHECKED));  // untouched
    EXPECT_EQ(ItemText(file, 2), "Other");  // a caption that is no string is ignored
    Run("Menu.onUpdateItem = function (name, state) { state.enable = 'yes'; };");
    ui::UpdateMenuPopup(file);
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST_F(MenuTest, AHandlerThatEmptiesItsMenuEndsTheUpdate) {
    HMENU file = MakeFrameMenu("[['one', 'One'], ['two', 'Two']]");
    ASSERT_NE(file, nullptr);
    Run("count = 0; Menu.onUpdateItem = function (name, state) { count++; state.caption = 'changed';"
        "  bar.createMenu(); };");
    ui::UpdateMenuPopup(file);  // the pop-up was destroyed inside the first call
    EXPECT_EQ(Run("count"), "1");
    EXPECT_EQ(GetMenu(frame()), nullptr);
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(MenuTest, NamesWhoseHashesAgreeModulo191GetIds191Apart) {
    std::vector<std::string> names;
    const std::uint16_t first = ui::FirstCommandCandidate("alpha");
    names.push_back("alpha");
    for (int i = 0; names.size() < 2; ++i) {
        std::string name = "beta";
        name += std::to_string(i);
        if (ui::FirstCommandCandidate(name) == first) names.push_back(name);
    }
    HMENU file = MakeFrameMenu("[['" + names[0] + "', 'A'], ['" + names[1] + "', 'B']]");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemID(file, 0), 47000 + NameHash(names[0]) % 191);
    EXPECT_EQ(GetMenuItemID(file, 1), GetMenuItemID(file, 0) + 191);
}

TEST_F(MenuTest, AcceleratorsComeFromTheCaptionsTabParts) {
    HMENU file = MakeFrameMenu("[['save', 'Save\\tCTRL+S'], ['plain', 'Plain'], ['none', 'None\\tCTRL']]");
    ASSERT_NE(file, nullptr);
    const UINT save = GetMenuItemID(file, 0);

    // A window of the test's own records the commands the tables send.
    gCommands.clear();
    WNDCLASSA spec{};
    spec.lpfnWndProc = RecordCommands;
    spec.lpszClassName = "LumoxMenuTestTarget";
    RegisterClassA(&spec);
    framework::UniqueWindow target(CreateWindowA("LumoxMenuTestTarget", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(target);

    // The thread's key state says Ctrl is down, as TranslateAccelerator reads it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    const auto press = [&](WPARAM key, bool control) {
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message{target.get(), WM_KEYDOWN, key, 1, 0, {}};
        return ui::TranslateMenuAccelerators(target.get(), message);
    };
    EXPECT_FALSE(press('S', true));  // no table before enableAccel
    Run("bar.enableAccel = true;");
    EXPECT_EQ(Run("bar.enableAccel"), "true");
    EXPECT_TRUE(press('S', true));
    EXPECT_FALSE(press('S', false));
    EXPECT_FALSE(press('N', true));
    EXPECT_FALSE(press('P', true));
    Run("bar.enableAccel = false;");
    EXPECT_FALSE(press('S', true));
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    EXPECT_EQ(gCommands, std::vector<UINT>{save});
}

TEST_F(MenuTest, ShowGivesTheChosenNameOrNullAndDrawsTheIcon) {
    const std::string icon = "lumox-menu-test-red.ico";
    WriteIconFile(ProgramFolder() + icon, 0xFFFF0000);
    Run("pop = new Menu(); pop.createPopupMenu(); pop.appendItem('first', 'First', '" + icon + "');"
        "pop.appendItem('second', 'Second');");

    struct Case {
        std::vector<WORD> keys;
        const char* result;
    };
    int redPixels = 0;
    for (const Case& c : {Case{{VK_DOWN, VK_RETURN}, "first"}, Case{{VK_DOWN, VK_DOWN, VK_RETURN}, "second"},
                          Case{{VK_ESCAPE}, "null"}}) {
        DialogDriver driver([&] {
            HWND menu = WaitForPopupMenu();
            if (menu == nullptr) return;
            Sleep(200);  // drawn
            if (redPixels == 0) {
                RECT r{};
                GetWindowRect(menu, &r);
                HDC screen = GetDC(nullptr);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) redPixels += GetPixel(screen, x, y) == RGB(255, 0, 0);
                ReleaseDC(nullptr, screen);
            }
            for (WORD key : c.keys) PressKey(key);
        });
        EXPECT_EQ(Run("v = pop.show(10, 10); v === null ? 'null' : v"), c.result);
        driver.join();
    }
    EXPECT_GE(redPixels, 100);
    DeleteFileA((ProgramFolder() + icon).c_str());
}

TEST_F(MenuTest, IconsAreFoundByCommandAndGoWithTheirItems) {
    const std::string red = ProgramFolder() + "lumox-menu-test-icon.ico", text = PathOf("text.ico");
    WriteIconFile(red, 0xFFFF0000);
    std::ofstream(text) << "not an icon";
    const HandleCounts before = countHandles();
    HMENU file = MakeFrameMenu("[['red', 'Red', 'lumox-menu-test-icon.ico'], ['text', 'Text', " + Quoted(text) +
                               "], ['missing', 'Missing', 'no-such.ico'], ['none', 'None']]");
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 4; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_BITMAP;
        GetMenuItemInfoA(file, static_cast<UINT>(i), TRUE, &info);
        const bool hasIcon = i == 0;
        EXPECT_EQ(info.hbmpItem != nullptr, hasIcon) << i;
        EXPECT_EQ(ui::MenuCommandIcon(GetMenuItemID(file, i)) != nullptr, hasIcon) << i;
    }
    Run("bar = null; file = null;");
    Collect();
    EXPECT_EQ(countHandles(), before);
    DeleteFileA(red.c_str());
}

ui::MenuTreeItem TreeItem(std::uint32_t flags, std::string name, std::string caption,
                          std::vector<ui::MenuTreeItem> children = {}, std::string icon = "") {
    return {flags, std::move(name), std::move(caption), std::move(icon), std::move(children)};
}

TEST_F(MenuTest, LoadBuildsThePackagedTreeWithItsFlags) {
    const std::string icon = "lumox-menu-test-load.ico";
    WriteIconFile(ProgramFolder() + icon, 0xFF0000FF);
    ui::MenuTree tree;
    tree.items = {
        TreeItem(ui::kMenuItemSubMenu, "", "File",
                 {TreeItem(0, "open", "Open", {}, icon), TreeItem(ui::kMenuItemChecked | ui::kMenuItemDefault, "save", "Save\tCTRL+S"),
                  TreeItem(ui::kMenuItemSeparator, "ignored", ""), TreeItem(ui::kMenuItemGrayed, "quit", "Quit")}),
        TreeItem(ui::kMenuItemDisabled, "help", "Help"),
    };
    host->setPackagedResource("MENUS", "MAIN", ui::WriteMenuTree(tree));
    EXPECT_EQ(Run("m = new Menu(); '' + m.load('Nope') + m.load('main') + m.setMenu() + m.load(5)"), "falsetruetruefalse");

    HMENU bar = GetMenu(frame());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ItemText(bar, 0), "File");
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_DISABLED, UINT(MF_DISABLED));
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(ItemText(file, 1), "Save\tCTRL+S");
    EXPECT_EQ(GetMenuDefaultItem(file, TRUE, 0), 1u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_NE(ui::MenuCommandIcon(GetMenuItemID(file, 0)), nullptr);

    Run("Menu.onCommand = function (name) { trace('command ' + name); }; m.enableAccel = true;");
    sink.texts.clear();
    EXPECT_TRUE(ui::RunMenuCommand(GetMenuItemID(file, 1)));
    EXPECT_TRUE(ui::RunMenuCommand(GetMenuItemID(bar, 1)));
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"command save", "command help"}));
    EXPECT_EQ(Run("m.enableAccel"), "true");

    // Loading again replaces the menu: the old one and its commands are gone.
    const UINT save = GetMenuItemID(file, 1);
    EXPECT_EQ(Run("'' + m.load('MAIN')"), "true");
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_EQ(GetMenu(frame()), nullptr);
    // The new tree is built while the old one still holds its ids; then the old ids leave the map.
    EXPECT_EQ(Run("'' + m.setMenu()"), "true");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(GetMenu(frame()), 0), 1), save + 191);
    EXPECT_FALSE(ui::RunMenuCommand(save));
    DeleteFileA((ProgramFolder() + icon).c_str());
}

TEST_F(MenuTest, AMalformedTreeGivesFalseLeavesTheMenuAsItWasAndNoHandles) {
    ui::MenuTree deep;
    deep.items = {TreeItem(0, "leaf", "Leaf")};
    for (std::size_t i = 0; i < ui::kMaxMenuTreeDepth; ++i) deep.items = {TreeItem(ui::kMenuItemSubMenu, "", "Level", deep.items)};
    ui::MenuTree good;
    good.items = {TreeItem(ui::kMenuItemSubMenu, "", "File", {TreeItem(0, "open", "Open"), TreeItem(0, "save", "Save")})};
    std::vector<std::uint8_t> truncated = ui::WriteMenuTree(good);
    truncated.resize(truncated.size() - 5);
    std::vector<std::uint8_t> lying = ui::WriteMenuTree(good);
    lying[30] = 0xFF;  // the item count, after the header's 3 numbers and 3 empty texts
    host->setPackagedResource("MENUS", "DEEP", ui::WriteMenuTree(deep));
    host->setPackagedResource("MENUS", "CUT", truncated);
    host->setPackagedResource("MENUS", "LYING", lying);

    Run("m = new Menu(); m.createPopupMenu(); m.appendItem('kept', 'Kept');");
    const HandleCounts before = countHandles();
    EXPECT_EQ(Run("'' + m.load('deep') + m.load('cut') + m.load('lying')"), "falsefalsefalse");
    EXPECT_EQ(countHandles(), before);
    DialogDriver driver([] {
        if (WaitForPopupMenu() == nullptr) return;
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(Run("m.show(10, 10)"), "kept");  // still the menu it had
}

// The lumox tool's case: no player host, so no frame.
class MenuWithoutPlayerTest : public testing::HostClassTest {};

TEST_F(MenuWithoutPlayerTest, NoFrameMenuAndPopUpsOwnedByAWindowOfTheirOwn) {
    auto outcome = RunScript("pop = new Menu(); pop.createPopupMenu(); pop.appendItem('only', 'Only');"
                             "asked = 0; Menu.onUpdateItem = function () { asked++; }; '' + pop.setMenu() + pop.load('Main')");
    EXPECT_EQ(outcome.last, "falsefalse");  // no frame, and no package
    DialogDriver driver([] {
        if (WaitForPopupMenu() == nullptr) return;
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    });
    outcome = RunScript("v = pop.show(); v + ' ' + asked");
    driver.join();
    EXPECT_EQ(outcome.last, "only 1");  // the owner asked for the items' states too
}

TEST_F(MenuWithoutPlayerTest, TheEnginesEndReleasesEveryMenuIconAndTable) {
    const std::string red = ProgramFolder() + "lumox-menu-test-end.ico";
    WriteIconFile(red, 0xFF00FF00);
    const HandleCounts before = countHandles();
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* other = CreateContext(&options);
    ASSERT_NE(other, nullptr);
    const std::string script = "bar = new Menu(); bar.createMenu(); sub = new Menu(); sub.createPopupMenu();"
                               "sub.appendItem('a', 'A\tCTRL+A', 'lumox-menu-test-end.ico'); bar.appendItem(sub, 'Sub');"
                               "bar.enableAccel = true; loose = new Menu(); loose.createPopupMenu();"
                               "loose.appendItem('b', 'B', 'lumox-menu-test-end.ico'); bar.enableAccel";
    ASSERT_EQ(RunTextN(*other, script.data(), script.size()), 1) << other->engine->errorBuffer;
    EXPECT_NE(countHandles(), before);
    DestroyContext(other);
    EXPECT_EQ(countHandles(), before);
    DeleteFileA(red.c_str());
}

} // namespace
} // namespace lumox
