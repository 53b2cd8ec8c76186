// Shortcut and URLShortcut against Wine's shell-link and Internet-shortcut objects, with every
// file in the test's own working folder.
#include "hostlib/testing/host_class_test.h"

#include "framework/com/com_ptr.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumox {
namespace {

using testing::HostClassTest;

class ShortcutTest : public HostClassTest {
protected:
    // The script's trace, or its error when it did not run.
    std::string Traced(const std::string& script) {
        const auto outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        return outcome.trace;
    }
    // Binary mode keeps line ends and zero bytes as they are on disk, which the comparisons of
    // file contents rely on.
    std::string Bytes(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a script opens it.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
};

TEST_F(ShortcutTest, SavedLinkReadsBackInANewObject) {
    // The second object gets its values only from the file, so every property has to survive save
    // and load. The target does not exist: the constructor ignores what Resolve returns, and the
    // stored path must still read back.
    EXPECT_EQ(Traced(R"(
        var path = workFolder + "round.lnk";
        var link = new Shortcut(path);
        link.targetPath = workFolder + "missing target.exe";
        link.arguments = "-a \"quoted\" -b";
        link.description = "a description";
        link.iconLocation = workFolder + "icons.dll,3";
        link.hotKey = "ctrl+alt+q";
        link.workingDirectory = workFolder;
        link.save();
        var back = new Shortcut(path);
        trace(back.fullName == path);
        trace(back.targetPath == workFolder + "missing target.exe");
        trace(back.arguments);
        trace(back.description);
        trace(back.iconLocation == workFolder + "icons.dll,3");
        trace(back.hotKey);
        trace(back.workingDirectory);
    )"),
              "true\ntrue\n-a \"quoted\" -b\na description\ntrue\nCTRL+ALT+Q\n" + (folder / "").string());
    // A link file starts with its header's size, 0x4C, as a little-endian 32-bit number. The
    // explicit length 4 keeps the zero bytes in the expected string.
    EXPECT_EQ(Bytes("round.lnk").substr(0, 4), std::string("\x4C\0\0\0", 4));
}

TEST_F(ShortcutTest, WindowStyleTakesIntegersAndIsSavedInTheHeader) {
    // SetWindowStyle returns unless the value has the integer tag, with no conversion. The string
    // "7" and the double 7.5 are both dropped, so the second trace still gives 3.
    EXPECT_EQ(Traced(R"(
        var link = new Shortcut(workFolder + "style.lnk");
        link.targetPath = workFolder + "x.exe";
        link.windowStyle = 3;
        trace(link.windowStyle);
        link.windowStyle = "7";
        link.windowStyle = 7.5;
        trace(link.windowStyle);
        link.save();
    )"),
              "3\n3");
    const std::string bytes = Bytes("style.lnk");
    // The show command is the four bytes at offset 60 of the header, so the file must have at
    // least 64.
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_EQ(bytes.substr(60, 4), std::string("\x03\0\0\0", 4));
}

TEST_F(ShortcutTest, HotKeyTexts) {
    // Each row gives the text set and the text read back. Modifiers come back in the order CTRL,
    // SHIFT, ALT however they were written, and of two keys the last counts: "ctrl+a+b" reads as
    // CTRL+B. A key without a modifier, or a modifier without a key, is incomplete and is not
    // stored, so a new link reads "None".
    const struct {
        const char* set;
        const char* read;
    } cases[] = {
        {"ctrl+alt+q", "CTRL+ALT+Q"},   {"CTRL+Alt+Q", "CTRL+ALT+Q"}, {"shift+ins", "SHIFT+Insert"},
        {"alt+home", "ALT+Home"},       {"alt+end", "ALT+End"},
        {"alt+f1", "ALT+F1"},         {"shift+f12", "SHIFT+F12"},
        {"ctrl+5", "CTRL+5"},           {"ctrl+a+b", "CTRL+B"},       {"ctrl+shift+alt+z", "CTRL+SHIFT+ALT+Z"},
        {"q", "None"},                  {"ctrl", "None"},             {"ins", "None"},
        {"", "None"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new link name for each row, so no row starts with the hot key of the one before.
        const std::string script = "var link = new Shortcut(workFolder + \"hot" + std::to_string(n++) +
                                   ".lnk\"); link.hotKey = \"" + c.set + "\"; trace(link.hotKey);";
        EXPECT_EQ(Traced(script), c.read) << c.set;
    }
    // A text that changes nothing keeps the hot key already there.
    EXPECT_EQ(Traced(R"(var link = new Shortcut(workFolder + "keep.lnk");
        link.hotKey = "alt+f1"; link.hotKey = "q"; link.hotKey = "shift"; trace(link.hotKey);)"),
              "ALT+F1");
}

// The names a hot key reads with are those GetKeyNameTextA gives for the key's scan code (the
// key-pad keys have none under this Wine).
TEST_F(ShortcutTest, HotKeyNamesComeFromTheKeyboard) {
    // GetKeyNameTextA takes the scan code in bits 16 to 23 and the extended-key flag in bit 24.
    // The flag is what separates Insert from key-pad 0, which share a scan code. When there is no
    // name the zeroed buffer gives an empty text, and the expected line ends after the plus sign.
    const auto name = [](UINT key, bool extended) {
        char text[128] = {};
        GetKeyNameTextA(static_cast<LONG>(MapVirtualKeyA(key, 0) << 16 | (extended ? 1u << 24 : 0u)), text, 128);
        return std::string(text);
    };
    EXPECT_EQ(Traced(R"(var link = new Shortcut(workFolder + "names.lnk");
        link.hotKey = "shift+ins"; trace(link.hotKey);
        link.hotKey = "ctrl+num 0"; trace(link.hotKey);
        link.hotKey = "ctrl+num 9"; trace(link.hotKey);
        link.hotKey = "alt+f5"; trace(link.hotKey);)"),
              "SHIFT+" + name(VK_INSERT, true) + "\nCTRL+" + name(VK_NUMPAD0, false) + "\nCTRL+" + name(VK_NUMPAD9, false) +
                  "\nALT+" + name(VK_F5, false));
}

TEST_F(ShortcutTest, IconLocationWithoutAComma) {
    // Without a comma the whole text is the path and the index is 0. In the second text the split
    // is at the first comma, and strtol reads "-2" and stops at the next one, so ",x" is lost.
    EXPECT_EQ(Traced(R"(var link = new Shortcut(workFolder + "icon.lnk");
        link.iconLocation = "C:\\windows\\icons.dll"; trace(link.iconLocation);
        link.iconLocation = "C:\\a.ico,-2,x"; trace(link.iconLocation);)"),
              "C:\\windows\\icons.dll,0\nC:\\a.ico,-2");
}

// A link whose item list has no file-system path: the recycle bin.
TEST_F(ShortcutTest, TargetWithoutAPathIsUndefined) {
    {
        // The link is made through COM directly, because the script class sets a target only by
        // path and the recycle bin has none. The block releases the link and its file interface
        // before the script opens the file.
        framework::ComPtr<IShellLinkA> link;
        ASSERT_TRUE(SUCCEEDED(
            CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.putVoid())));
        PIDLIST_ABSOLUTE bin = nullptr;
        ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)));
        ASSERT_TRUE(SUCCEEDED(link->SetIDList(bin)));
        // The shell allocated the item list for the caller, so the test frees it with the COM
        // allocator.
        CoTaskMemFree(bin);
        auto file = link.as<IPersistFile>(IID_IPersistFile);
        ASSERT_TRUE(file);
        const std::wstring path = std::filesystem::path(PathOf("bin.lnk")).wstring();
        ASSERT_TRUE(SUCCEEDED(file->Save(path.c_str(), TRUE)));
    }
    // The two links reach undefined by different ways in TargetPath: the first has an item list
    // that converts to no path, the second has no target at all.
    EXPECT_EQ(Traced(R"(var link = new Shortcut(workFolder + "bin.lnk"); trace(typeof link.targetPath);
        trace(new Shortcut(workFolder + "empty.lnk").targetPath);)"),
              "undefined\nundefined");
}

// A file that is no link, and a path that does not exist: empty links, and save writes one.
TEST_F(ShortcutTest, EmptyLinks) {
    Write("not a link.lnk", "plain text, no link");
    EXPECT_EQ(Traced(R"(var link = new Shortcut(workFolder + "not a link.lnk");
        trace(link); trace("[" + link.arguments + "][" + link.description + "] " + link.hotKey + " " + link.targetPath);
        var fresh = new Shortcut(workFolder + "made.lnk");
        fresh.targetPath = workFolder + "target.txt";
        fresh.save();)"),
              "[object Shortcut]\n[][] None undefined");
    // Making the object writes nothing; since save was not called on it, the text file is
    // unchanged.
    EXPECT_EQ(Bytes("not a link.lnk"), "plain text, no link");
    EXPECT_EQ(Bytes("made.lnk").substr(0, 4), std::string("\x4C\0\0\0", 4));
}

TEST_F(ShortcutTest, BadPathsGiveNull) {
    // The loop passes 300 characters, well over MAX_PATH, so the path is refused for its length.
    // The other calls pass no string at all: a missing argument, a number and null.
    EXPECT_EQ(Traced(R"(var long = workFolder; while (long.length < 300) long += "x"; long += ".lnk";
        trace(new Shortcut(long) === null); trace(new URLShortcut(long) === null);
        trace(new Shortcut() === null); trace(new Shortcut(5) === null); trace(new URLShortcut(null) === null);)"),
              "true\ntrue\ntrue\ntrue\ntrue");
}

TEST_F(ShortcutTest, ClassObjectsAnswerOnlyToString) {
    EXPECT_EQ(Traced(R"(trace(Shortcut.toString()); trace(URLShortcut.toString());
        trace(Shortcut.hotKey); trace(URLShortcut.url);
        trace(new URLShortcut(workFolder + "a.url"));)"),
              "[object Shortcut]\n[object URLShortcut]\nWarning: using undefined property \"hotKey\"\nundefined\n"
              "Warning: using undefined property \"url\"\nundefined\n[object URLShortcut]");
}

TEST_F(ShortcutTest, UrlShortcutSavesAndReads) {
    // Written by hand so that reading is tested apart from this class's own save.
    Write("hand.url", "[InternetShortcut]\r\nURL=http://example.invalid/page\r\n");
    EXPECT_EQ(Traced(R"(trace(new URLShortcut(workFolder + "hand.url").url);
        trace(new URLShortcut(workFolder + "missing.url").url);
        var made = new URLShortcut(workFolder + "made.url");
        made.url = "http://example.invalid/made";
        trace(made.url);
        made.save();)"),
              "http://example.invalid/page\nundefined\nhttp://example.invalid/made");
    // The whole file is compared, so the section line, the CRLF ends and the absence of other
    // entries are all part of the check.
    EXPECT_EQ(Bytes("made.url"), "[InternetShortcut]\r\nURL=http://example.invalid/made\r\n");
}

} // namespace
} // namespace lumox
