// Dialogs under Wine: the test player host's hidden frame stands in for the main frame, the
// dialogue runs on the test's thread and the driver works it from a second thread.
#include "engine/arrays/array_record.h"
#include "framework/tests/handle_counts.h"
#include "framework/tests/test_support.h"
#include "hostlib/testing/host_class_test.h"
#include "hostlib/ui/application_profile.h"
#include "hostlib/ui/font_object_class.h"
#include "hostlib/ui/testing/dialog_driver.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace lumox {
namespace {

using namespace ui::testing;

// Paths are compared in lower case, since the dialogue may give back another case than the one
// typed. The lambda takes an unsigned char because tolower is undefined for a negative char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// In screen coordinates; a window that is gone leaves the rectangle all zero.
RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A dialogue blocks the call that opens it, so a test starts its driver first, makes the call on
// its own thread and joins the driver after it. What the driver writes to the test's locals may be
// read only after the join, and those locals must outlive it.
class DialogsTest : public testing::PlayerHostClassTest {
protected:
    // The file dialogues change the current folder; it is put back so the working folder can go.
    void SetUp() override {
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        // Read before the base set-up, so that whatever the set-up or a dialogue does to the
        // current folder is undone.
        previousFolder = current;
        PlayerHostClassTest::SetUp();
    }
    void TearDown() override {
        SetCurrentDirectoryA(previousFolder.c_str());
        PlayerHostClassTest::TearDown();
    }
    std::string previousFolder;

    HWND frame() { return host->mainFrame().handle(); }

    // A dialogue owned by the frame; a screenshot of the screen is kept when none comes.
    HWND WaitForOwnedDialog() {
        HWND owner = frame();
        // The owner is fetched once and copied into the test. A prompt owned by the dialogue
        // itself, and not by the frame, does not match.
        HWND dialog = WaitForDialog([owner](HWND w) { return GetWindow(w, GW_OWNER) == owner; });
        if (dialog == nullptr) {
            SaveScreenshot(ScreenshotPath());
            // This runs on the driver's thread and must still return a handle, so it records a
            // failure and gives null instead of using an ASSERT.
            ADD_FAILURE() << "no dialogue came; screenshot " << ScreenshotPath();
        }
        return dialog;
    }

    std::string MakeFile(const std::string& folderPath, const std::string& name) {
        const std::string path = folderPath + "\\" + name;
        // The temporary stream closes at the end of the statement, so the file is written and no
        // longer held open when a dialogue looks at it.
        std::ofstream(path) << "x";
        return path;
    }
    std::string MakeFolder(const std::string& name) {
        const std::string path = PathOf(name);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }

    // Drives the next dialogue owned by the frame with `act` on a second thread; a dialogue
    // still shown afterwards (an unexpected prompt) is a failure, and is cancelled.
    std::unique_ptr<DialogDriver> Drive(std::function<void(HWND)> act) {
        // `act` is moved into the driver's closure, but what it captured by reference still
        // belongs to the test.
        return std::make_unique<DialogDriver>([this, act = std::move(act)] {
            HWND dialog = WaitForOwnedDialog();
            // The failure is already recorded, and `act` expects a real window.
            if (!dialog) return;
            act(dialog);
            // The driven dialogue must go first, as only then does the look for others, with no
            // waiting time, mean something. If it does not go, the second check is skipped and the
            // failure branch runs.
            if (!WaitUntilGone(dialog) || !DismissDialogs(0)) {
                SaveScreenshot(ScreenshotPath());
                ADD_FAILURE() << "a dialogue stayed; screenshot " << ScreenshotPath();
                // Comes after the screenshot, which would otherwise miss the dialogue. Without it
                // the test's thread would stay blocked in its call.
                DismissDialogs();
            }
        });
    }
    static std::string ScreenshotPath() {
        return "/tmp/lumox-dialogs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               ".png";
    }

    Value Dialogs() { return Global("Dialogs"); }
    // Strict: undefined, null or 0 does not pass for the false that a cancelled dialogue gives.
    static bool IsFalse(const Value& v) { return v.tag == TAG_BOOLEAN && !v.as.boolean; }

    // Reads from index 0 until ArrayGet reports no element. A value that is no array gives an
    // empty list, so a size check fails before anything is indexed.
    std::vector<std::string> Texts(const Value& v) {
        std::vector<std::string> texts;
        if (v.tag != TAG_ARRAY) return texts;
        Value element;
        for (std::uint64_t i = 0; ArrayGet(v.as.array, i, element); ++i) texts.push_back(Text(element));
        return texts;
    }
};

TEST_F(DialogsTest, MsgBoxOwnerCaptionTextAndAnswer) {
    // The answer is the system's button id: IDOK is 1, IDNO is 7. The 4 in the second case is
    // MB_YESNO, which puts a No button there to press. The last two cases show that other values
    // are turned into text and that missing arguments give the default caption and an empty text.
    const struct {
        std::string script;
        int press;
        std::int64_t answer;
        std::string caption;
        std::string text;
    } cases[] = {
        {"Dialogs.msgBox('Hello')", IDOK, 1, "Kavrel", "Hello"},
        {"Dialogs.msgBox('Sure?', 'Ask', 4)", IDNO, 7, "Ask", "Sure?"},
        {"Dialogs.msgBox(42, true)", IDOK, 1, "true", "42"},
        {"Dialogs.msgBox()", IDOK, 1, "Kavrel", ""},
    };
    for (const auto& c : cases) {
        std::string caption, text;
        HWND owner = nullptr;
        auto driver = Drive([&](HWND box) {
            caption = WindowText(box);
            // 0xFFFF is the control that holds the message text. Everything is read before the
            // button is pressed, because the box and its controls go with the press.
            text = ControlText(box, 0xFFFF);
            owner = GetWindow(box, GW_OWNER);
            PressButton(box, c.press);
        });
        const auto outcome = RunScript(c.script);
        // Joined before the checks, as the driver writes caption, text and owner.
        driver->join();
        EXPECT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, std::to_string(c.answer)) << c.script;
        EXPECT_EQ(caption, c.caption) << c.script;
        EXPECT_EQ(text, c.text) << c.script;
        EXPECT_EQ(owner, frame()) << c.script;
    }
}

TEST_F(DialogsTest, FileOpenGivesTheChosenPath) {
    const std::string chosen = MakeFile(folder.string(), "a.txt");
    auto driver = Drive([&](HWND d) { ChooseInFileDialog(d, chosen); });
    const Value result = Call(Dialogs(), "fileOpen", {Str("Text|*.txt"), Str("txt"), Str("")});
    driver->join();
    EXPECT_EQ(Lower(Text(result)), Lower(chosen));
}

TEST_F(DialogsTest, FileOpenMultipleSelection) {
    const std::string here = folder.string();
    const std::string a = MakeFile(here, "a.txt");
    MakeFile(here, "b.txt");
    {
        auto driver = Drive([&](HWND d) { ChooseInFileDialog(d, a); });
        const Value one = Call(Dialogs(), "fileOpen", {Str("Text|*.txt"), Str(""), Str(""), Value::Boolean(true)});
        driver->join();
        // With multiple selection on, a single choice still comes as an array, holding one full
        // path and not a folder and a name.
        ASSERT_EQ(one.tag, TAG_ARRAY);
        const auto texts = Texts(one);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(Lower(texts[0]), Lower(a));
    }
    {
        auto driver = Drive([&](HWND d) {
            // Into the folder first, then both names.
            ChooseInFileDialog(d, here);
            // The bare names below are looked up in the folder the dialogue shows, so it must have
            // arrived there before they are entered.
            EXPECT_TRUE(WaitFor([&] { return Lower(FileDialogFolder(d)) == Lower(here); }));
            // Quoted names separated by spaces are how the file name box takes several files.
            ChooseInFileDialog(d, "\"a.txt\" \"b.txt\"");
        });
        const Value two = Call(Dialogs(), "fileOpen", {Str("Text|*.txt"), Str(""), Str(""), Value::Boolean(true)});
        driver->join();
        const auto texts = Texts(two);
        // Two files give three elements: the folder once, then each name without its path. Compare
        // the single choice above, which gives one full path.
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(Lower(texts[0]), Lower(here));
        EXPECT_EQ(texts[1], "a.txt");
        EXPECT_EQ(texts[2], "b.txt");
    }
}

TEST_F(DialogsTest, CancelGivesFalseWithoutErrorText) {
    const char* scripts[] = {
        "Dialogs.fileOpen('Text|*.txt')",
        "Dialogs.fileOpen('Text|*.txt', '', '', true)",
        "Dialogs.fileSave('Text|*.txt')",
        "Dialogs.fileOpen2('Text|*.txt', workFolder, false)",
        "Dialogs.fileSave2('Text|*.txt', workFolder, false)",
    };
    for (const char* script : scripts) {
        auto driver = Drive([&](HWND d) { PressButton(d, IDCANCEL); });
        const auto outcome = RunScript(script);
        driver->join();
        EXPECT_TRUE(outcome.ran) << outcome.error;
        EXPECT_EQ(outcome.last, "false") << script;
        // A cancel and a failure both answer false; only the error text tells them apart, and
        // CommDlgExtendedError is 0 for a cancel.
        EXPECT_STREQ(engine->errorBuffer, "") << script;
    }
}

TEST_F(DialogsTest, FilterGivesTheFileTypesAndANonStringIsIgnored) {
    // Each type is a description and a pattern, so four parts make 2 types. The closing '|' of the
    // second case adds no third, because FilterList ends both texts with the same two NULs. The
    // integer must act as if no filter was given.
    const struct {
        Value filter;
        LRESULT types;
    } cases[] = {
        {Str("Text|*.txt|All|*.*"), 2},
        {Str("Text|*.txt|All|*.*|"), 2},
        {Value::Integer(42), 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a dialogue that was never read cannot pass for the
        // one with 0 types.
        LRESULT types = -1;
        auto driver = Drive([&](HWND d) {
            // cmb1 is the box of file types. It is counted while the dialogue is still open.
            types = SendMessageA(GetDlgItem(d, cmb1), CB_GETCOUNT, 0, 0);
            PressButton(d, IDCANCEL);
        });
        Call(Dialogs(), "fileOpen", {c.filter});
        driver->join();
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(DialogsTest, ASelectionLongerThanTheBufferFailsWithItsText) {
    // Thirty names of 150 characters: more than the 4096 of the buffer.
    std::string names;
    // Each entry is 150 letters, four for the extension, two quotes and a space, 157 in all;
    // thirty make 4710. The letters start again after 'z', so the first four names occur twice.
    for (int i = 0; i < 30; ++i) names += "\"" + std::string(150, static_cast<char>('a' + i % 26)) + ".txt\" ";
    const std::string here = folder.string();
    auto driver = Drive([&](HWND d) {
        ChooseInFileDialog(d, here);
        EXPECT_TRUE(WaitFor([&] { return Lower(FileDialogFolder(d)) == Lower(here); }));
        ChooseInFileDialog(d, names);
    });
    const Value result = Call(Dialogs(), "fileOpen", {Str(""), Str(""), Str(""), Value::Boolean(true)});
    driver->join();
    // The same answer as for a cancel, but here with an error text.
    EXPECT_TRUE(IsFalse(result));
    EXPECT_STREQ(engine->errorBuffer, "FNERR_BUFFERTOOSMALL (0x3003)");
}

TEST_F(DialogsTest, InitialNameLongerThanTheBufferIsCut) {
    std::string name;
    auto driver = Drive([&](HWND d) {
        name = ControlText(d, cmb13);
        PressButton(d, IDCANCEL);
    });
    const Value result = Call(Dialogs(), "fileOpen", {Str(""), Str(""), Str(std::string(5000, 'n'))});
    driver->join();
    EXPECT_TRUE(IsFalse(result));
    // RunFileDialog copies at most one character less than its buffer, to keep the closing NUL:
    // with the default of 261, 5000 characters become 260.
    EXPECT_LE(name.size(), 260u);
    // The box may show fewer characters, but whatever it shows must come from the given name.
    EXPECT_EQ(name, std::string(name.size(), 'n'));
}

TEST_F(DialogsTest, FileSaveCentresOverTheFrameAndAddsTheExtension) {
    const RECT area = RectOf(frame());
    const std::string base = folder.string() + "\\report";
    RECT box{};
    auto driver = Drive([&](HWND d) {
        // Measured before the choice, which closes the dialogue.
        box = RectOf(d);
        ChooseInFileDialog(d, base);
    });
    const Value result = Call(Dialogs(), "fileSave", {Str("Text|*.txt"), Str("txt"), Str("")});
    driver->join();
    EXPECT_EQ(Lower(Text(result)), Lower(base + ".txt"));
    // The sum of two edges is twice the centre, so half the difference is the distance in pixels.
    // For a frame from 0 to 800 and a box 601 wide, CentreOver gives x = 99: the sums are 800 and
    // 799, and the distance is 0. The 2 leaves room for such rounding.
    EXPECT_LE(std::abs((box.left + box.right) - (area.left + area.right)) / 2, 2);
    EXPECT_LE(std::abs((box.top + box.bottom) - (area.top + area.bottom)) / 2, 2);
}

TEST_F(DialogsTest, TemplateFlagsWithoutATemplateFailWithTheirText) {
    // OFN_ENABLETEMPLATE and OFN_ENABLETEMPLATEHANDLE with neither instance nor template.
    for (const std::int64_t flags : {0x40, 0x80}) {
        std::atomic<bool> done = false;
        // Not started through Drive, which reports a failure when no dialogue comes; here none is
        // expected.
        DialogDriver driver([&] {
            // Should a dialogue come after all, it is cancelled so the test goes on.
            HWND owner = frame();
            HWND d = nullptr;
            WaitFor([&] {
                // With no waiting time each turn looks just once, so `done` is checked again soon
                // after the call returns.
                d = done ? nullptr : WaitForDialog([owner](HWND w) { return GetWindow(w, GW_OWNER) == owner; }, 0);
                return done || d != nullptr;
            });
            if (d) PressButton(d, IDCANCEL);
        });
        const Value result = Call(Dialogs(), "fileSave", {Str(""), Str(""), Str(""), Value::Integer(flags)});
        // Set before the join, or the driver would go on looking until its own wait ran out.
        done = true;
        driver.join();
        EXPECT_TRUE(IsFalse(result));
        const std::string error = engine->errorBuffer;
        // Either text is accepted for either flag; what matters is that the failure reaches the
        // script side by name.
        EXPECT_TRUE(error == "CDERR_FINDRESFAILURE (0x6)" || error == "CDERR_LOADRESFAILURE (0x7)")
            << flags << ": " << error;
    }
}

// Adds a profile kept in the registry, under a key of the test's own, so that fileOpen2 has
// somewhere to remember its last folder.
class RememberedFolderTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The random part keeps runs from reading each other's remembered folder.
        keyPath = "Software\\LumoxTest\\dialogs-" + std::to_string(std::random_device{}()) + "\\Profile";
        profile = std::make_unique<ui::RegistryApplicationProfile>(keyPath);
        ui::InstallApplicationProfile(profile.get());
    }
    void TearDown() override {
        // The installed pointer is plain and the fixture owns the object, so it is withdrawn
        // before the keys and the profile go.
        ui::InstallApplicationProfile(nullptr);
        // Deepest first: the section, the profile, the test's own key.
        for (std::string key = keyPath + "\\Settings"; key.find("dialogs-") != std::string::npos;
             key.resize(key.rfind('\\')))
            RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        DialogsTest::TearDown();
    }

    // Runs fileOpen2 with remembering on: the folder it started in, then `pick` chosen (or a cancel).
    std::pair<std::string, Value> Open(const std::string& defaultFolder, const std::string& pick) {
        std::string started;
        auto driver = Drive([&](HWND d) {
            // The folder is empty until the dialogue has filled in; read too early, it would say
            // nothing about where it started.
            WaitFor([&] { return !FileDialogFolder(d).empty(); });
            started = FileDialogFolder(d);
            if (pick.empty()) PressButton(d, IDCANCEL);
            else ChooseInFileDialog(d, pick);
        });
        const Value result = Call(Dialogs(), "fileOpen2", {Str("Text|*.txt"), Str(defaultFolder), Value::Boolean(true)});
        driver->join();
        // The starting folder comes in lower case, ready to compare; the result is left as the
        // call gave it.
        return {Lower(started), result};
    }

    std::string keyPath;
    std::unique_ptr<ui::RegistryApplicationProfile> profile;
};

TEST_F(RememberedFolderTest, StartsWhereTheLastChoiceWasUntilThatFolderGoes) {
    const std::string first = MakeFolder("first");
    const std::string other = MakeFolder("other");
    const std::string picked = MakeFile(other, "x.txt");

    auto [started, result] = Open(first, picked);
    EXPECT_EQ(started, Lower(first));
    EXPECT_EQ(Lower(Text(result)), Lower(picked));
    // Only the folder of the chosen file is stored, without the file name.
    EXPECT_EQ(Lower(profile->readText("Settings", "FDN_LastDir").value_or("")), Lower(other));

    std::tie(started, result) = Open(first, "");
    // The remembered folder wins over the default passed in the call.
    EXPECT_EQ(started, Lower(other));
    EXPECT_TRUE(IsFalse(result));

    // The dialogue made the chosen folder the current one, which keeps it from being removed.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.string().c_str()));
    // RemoveDirectoryA takes only an empty folder, so the file goes first.
    ASSERT_TRUE(DeleteFileA(picked.c_str()));
    ASSERT_TRUE(RemoveDirectoryA(other.c_str())) << GetLastError();
    std::tie(started, result) = Open(first, "");
    // The remembered folder no longer exists, so the default is used again.
    EXPECT_EQ(started, Lower(first));
}

TEST_F(DialogsTest, WithoutAProfileSourceNothingIsRemembered) {
    // The test means something only while no profile is installed, so this is checked first.
    ASSERT_EQ(ui::CurrentApplicationProfile(), nullptr);
    const std::string picked = MakeFile(folder.string(), "y.txt");
    auto driver = Drive([&](HWND d) { ChooseInFileDialog(d, picked); });
    const Value result = Call(Dialogs(), "fileOpen2", {Str("Text|*.txt"), Str(folder.string()), Value::Boolean(true)});
    driver->join();
    EXPECT_EQ(Lower(Text(result)), Lower(picked));
}

TEST_F(DialogsTest, ViewModesGiveTheirListStyle) {
    const struct {
        const char* mode;
        DWORD style;
    } cases[] = {{"DETAIL", LVS_REPORT}, {"LIST", LVS_LIST}, {"ICONS", LVS_ICON}};
    MakeFile(folder.string(), "z.txt");
    const std::string sub = MakeFolder("sub");
    for (const auto& c : cases) {
        bool styled = false, keptAcrossFolders = false;
        auto driver = Drive([&](HWND d) {
            const auto hasStyle = [&] {
                HWND list = FileList(d);
                // LVS_ICON is 0, so testing for its bits would prove nothing; the whole type field
                // is compared. No list yet counts as not styled, and the wait goes on.
                return list && (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == c.style;
            };
            styled = WaitFor(hasStyle);
            ChooseInFileDialog(d, sub);
            // Waits for the new folder first, as the old folder's list would already satisfy the
            // style check.
            WaitFor([&] { return Lower(FileDialogFolder(d)) == Lower(sub); });
            // A folder change can re-create the list in its default view; the hook then has to
            // send the view command again to the new window.
            keptAcrossFolders = WaitFor(hasStyle);
            PressButton(d, IDCANCEL);
        });
        Call(Dialogs(), "fileOpen2", {Str("Text|*.txt"), Str(folder.string()), Value::Boolean(false), Str(""), Str(c.mode)});
        driver->join();
        EXPECT_TRUE(styled) << c.mode;
        EXPECT_TRUE(keptAcrossFolders) << c.mode;
    }
}

TEST_F(DialogsTest, TilesAndNoModeLeaveTheDialogueWorking) {
    // Just a name: the test makes no such file, so there is nothing to ask about overwriting.
    const std::string picked = folder.string() + "\\w.txt";
    // Only the result is checked for these modes, not the list's style.
    for (const Value mode : {Str("TILES"), Value::Undefined(), Str("other")}) {
        auto driver = Drive([&](HWND d) { ChooseInFileDialog(d, picked); });
        const Value result = Call(Dialogs(), "fileSave2", {Str("Text|*.txt"), Str(folder.string()), Value::Boolean(false),
                                                          Str("txt"), mode});
        driver->join();
        EXPECT_EQ(Lower(Text(result)), Lower(picked));
    }
}

TEST_F(DialogsTest, OpeningAndCancellingLeavesNoHandles) {
    const auto openAndCancel = [&] {
        auto driver = Drive([&](HWND d) { PressButton(d, IDCANCEL); });
        Call(Dialogs(), "fileOpen2", {Str("Text|*.txt"), Str(folder.string()), Value::Boolean(false), Str(""), Str("LIST")});
    };
    // The first runs load and cache what every later run shares.
    for (int i = 0; i < 3; ++i) openAndCancel();
    constexpr int kRuns = 100;
    const HandleCounts before = countHandles();
    // Stops at the first failure, so a dialogue that does not come is not waited for a hundred
    // times.
    for (int i = 0; i < kRuns && !HasFailure(); ++i) openAndCancel();
    const HandleCounts after = countHandles();
    // User handles, windows among them, must balance exactly, unlike the GDI handles below.
    EXPECT_EQ(after.user, before.user);
    // Wine's own file dialogue caches grow now and then by a few GDI handles (with or without a
    // hook, then steady over hundreds of runs); a handle lost per run would be kRuns or more.
    EXPECT_LT(after.gdi - before.gdi, kRuns / 4) << before << " -> " << after;
}

TEST_F(DialogsTest, ChooseColorStartsAtTheGivenColourAndGivesTheChosenOne) {
    std::string red, green, blue;
    unsigned long swatch = 0;
    auto driver = Drive([&](HWND d) {
        // Script colours are 0xRRGGBB, so 0xFF0000 must show as 255, 0, 0 in the red, green and
        // blue boxes. Read as a COLORREF it would be blue.
        red = ControlText(d, 706);
        green = ControlText(d, 707);
        blue = ControlText(d, 708);
        // What the screen shows in the middle of the colour swatch, once painted in full.
        const RECT box = RectOf(GetDlgItem(d, 709));
        WaitFor([&] {
            // Forces a repaint on each turn, so that the pixel read next is not one from before
            // the swatch was painted.
            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            swatch = test::screenPixel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            return swatch == 0xFF0000;
        });
        SetControlText(d, 706, "0");
        SetControlText(d, 707, "0");
        SetControlText(d, 708, "255");
        PressButton(d, IDOK);
    });
    const Value chosen = Call(Dialogs(), "chooseColor", {Value::Integer(0xFF0000)});
    driver->join();
    EXPECT_EQ(red + "," + green + "," + blue, "255,0,0");
    EXPECT_EQ(swatch, 0xFF0000u) << std::hex << swatch;
    ASSERT_EQ(chosen.tag, TAG_INTEGER);
    // Blue in script order; a COLORREF passed on unswapped would give 0xFF0000.
    EXPECT_EQ(chosen.as.integer, 0x0000FF);

    auto cancel = Drive([&](HWND d) { PressButton(d, IDCANCEL); });
    const Value cancelled = Call(Dialogs(), "chooseColor");
    cancel->join();
    EXPECT_TRUE(IsFalse(cancelled));
    EXPECT_STREQ(engine->errorBuffer, "");
}

TEST_F(DialogsTest, BrowseOpensAtTheInitialFolderAndGivesIt) {
    const std::string chosen = MakeFolder("picked");
    std::string status;
    auto driver = Drive([&](HWND d) {
        // This control shows the path of the selected folder. OK pressed before the initial folder
        // is selected could give another one.
        WaitFor([&] { return Lower(ControlText(d, 0x3743)) == Lower(chosen); });
        status = ControlText(d, 0x3743);
        PressButton(d, IDOK);
    });
    const Value result = Call(Dialogs(), "browse", {Str("Pick a folder"), Str(chosen)});
    driver->join();
    EXPECT_EQ(Lower(Text(result)), Lower(chosen));
    EXPECT_EQ(Lower(status), Lower(chosen));

    auto cancel = Drive([&](HWND d) { PressButton(d, IDCANCEL); });
    // An initial folder that does not exist must not keep the dialogue from opening.
    const Value cancelled = Call(Dialogs(), "browse", {Str("Pick a folder"), Str(PathOf("missing"))});
    cancel->join();
    EXPECT_TRUE(IsFalse(cancelled));
}

// The text of the font dialogue's face, style and size boxes, and the colour its colour box has
// selected (a COLORREF).
struct FontDialogState {
    std::string face, style, size;
    // CB_ERR is -1, which no COLORREF equals, so it stands for no selection.
    LRESULT colour = CB_ERR;
};

// Must run while the dialogue is open. The colour box keeps each entry's COLORREF as item data, so
// the selected index is looked up first.
FontDialogState ReadFontDialog(HWND d) {
    FontDialogState state{ControlText(d, cmb1), ControlText(d, cmb2), ControlText(d, cmb3)};
    HWND colours = GetDlgItem(d, cmb4);
    const LRESULT selected = SendMessageA(colours, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) state.colour = SendMessageA(colours, CB_GETITEMDATA, selected, 0);
    return state;
}

TEST_F(DialogsTest, ChooseFontStartsAtTheGivenFontAndGivesTheChosenOne) {
    const auto given = RunScript("given = new FontObject(); given.name = 'DejaVu Sans'; given.bold = true;"
                                 "given.size = 12; given.color = 0xFF0000; given.underline = true");
    ASSERT_TRUE(given.ran) << given.error;

    FontDialogState shown;
    auto driver = Drive([&](HWND d) {
        // The boxes fill once the dialogue has initialised.
        WaitFor([&] { return !ControlText(d, cmb3).empty(); });
        shown = ReadFontDialog(d);
        PressButton(d, IDOK);
    });
    const Value same = Call(Dialogs(), "chooseFont", {Global("given")});
    driver->join();
    EXPECT_EQ(shown.face, "DejaVu Sans");
    EXPECT_EQ(shown.style, "Bold");
    EXPECT_EQ(shown.size, "12");
    EXPECT_EQ(shown.colour, RGB(0xFF, 0, 0));
    const ui::FontRecord* record = FontRecordOf(same);
    ASSERT_NE(record, nullptr);
    // The choice comes as a new font object, even when nothing was changed.
    EXPECT_NE(record, FontRecordOf(Global("given")));
    EXPECT_EQ(ui::FaceName(record->font), "DejaVu Sans");
    EXPECT_EQ(record->font.weight, 700);
    EXPECT_EQ(record->font.underline, 1);
    EXPECT_EQ(record->size, 12);
    EXPECT_EQ(record->colour, 0xFF0000u);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels; the minus sign marks a character
    // height, not a cell height.
    EXPECT_EQ(record->font.height, -16);

    auto resize = Drive([&](HWND d) {
        WaitFor([&] { return !ControlText(d, cmb3).empty(); });
        // As a click in the size list: the selection, then its notification.
        HWND sizes = GetDlgItem(d, cmb3);
        // Selecting by message sends no notification to the dialogue, so the WM_COMMAND below must
        // follow. The -1 starts the search at the top of the list.
        SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        PressButton(d, IDOK);
    });
    // Kept as a script global so the next script can read its properties.
    Global("resized") = Call(Dialogs(), "chooseFont", {Global("given")});
    resize->join();
    const auto read = RunScript("[resized.name, resized.size, resized.bold, given.size].join()");
    ASSERT_TRUE(read.ran) << read.error;
    // The last 12 shows that choosing size 14 did not change the font object passed in.
    EXPECT_EQ(read.last, "DejaVu Sans,14,true,12");
}

TEST_F(DialogsTest, ChooseFontCancelGivesNullAndIgnoresWhatIsNoFontObject) {
    // Without a font the dialogue starts at its first face; an argument that is no FontObject
    // starts it there too.
    FontDialogState plain;
    for (const char* script : {"Dialogs.chooseFont() === null", "Dialogs.chooseFont(42) === null",
                               "Dialogs.chooseFont(new Object()) === null", "Dialogs.chooseFont(FontObject) === null"}) {
        FontDialogState shown;
        auto driver = Drive([&](HWND d) {
            shown = ReadFontDialog(d);
            PressButton(d, IDCANCEL);
        });
        const auto outcome = RunScript(script);
        driver->join();
        ASSERT_TRUE(outcome.ran) << script << ": " << outcome.error;
        EXPECT_EQ(outcome.last, "true") << script;
        EXPECT_STREQ(engine->errorBuffer, "") << script;
        // The first script passes no argument, so its dialogue becomes the pattern the others are
        // compared with.
        if (plain.face.empty()) plain = shown;
        EXPECT_EQ(shown.face + "/" + shown.style + "/" + shown.size, plain.face + "/" + plain.style + "/" + plain.size)
            << script;
    }
}

TEST_F(DialogsTest, ClassObjectText) {
    // Calling the class object gives the object itself.
    const auto outcome = RunScript("[Dialogs.toString(), String(Dialogs), Dialogs() == Dialogs].join(',')");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "[object Dialogs],[object Dialogs],true");
}

} // namespace
} // namespace lumox
