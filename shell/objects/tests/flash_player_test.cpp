// FlashPlayer and MovieClip under Wine, over the test frame with the stand-in control: the
// members against the stand-in's log, bound movie variables, movie arrays and objects,
// movieToWindow, getMovieInfo and the context-menu handler.
#include "shell/objects/tests/shell_objects_fixture.h"

#include "shell/mainframe/print_settings.h"

#include <fstream>
#include <iterator>

namespace lumox::objects {
namespace {

// Shared fixture for the tests below. They drive the control through script text and check two
// records: what the script traced, and what the control logged as a result.
class FlashPlayerTest : public ShellObjectsTest {
protected:
    const char* movieVariable() const override { return "LUMOX_TEST_MOVIE_BOUND"; }

    // Runs the text and gives the stand-in's log lines it caused.
    std::vector<std::wstring> EvalLogged(const std::string& text) {
        // The log keeps growing across calls, so the count taken before Eval marks where this
        // text's own lines start.
        const std::size_t before = log_.lines().size();
        Eval(text);
        const auto lines = log_.lines();
        // The min keeps the start iterator inside the vector if the log became shorter during
        // Eval. With 5 lines before and 3 after, the range starts at 3 and is empty instead of
        // running past the end.
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())), lines.end()};
    }
    HWND controlWindow() { return frame_->control.handle(); }
};

// Flattens log lines into one string so a whole sequence can be compared at once. An empty vector
// gives an empty string, which is how the rows below state that nothing reached the control.
std::string Joined(const std::vector<std::wstring>& lines) {
    std::string joined;
    for (const std::wstring& line : lines) {
        // rfind at position 0 is a prefix test. Paint, Draw and Input lines are dropped so that
        // window activity does not disturb the expected member calls.
        if (line.rfind(L"Paint", 0) == 0 || line.rfind(L"Draw", 0) == 0 || line.rfind(L"Input", 0) == 0) continue;
        joined += (joined.empty() ? "" : "|") + mainframe::ansiFromWide(line);
    }
    return joined;
}

// One script with its two expected results. An empty logged field is an assertion too: the value
// was refused before it got to the control.
struct MemberRow {
    std::string script;
    std::string traced;
    std::string logged;  // the stand-in's lines, tabs as written, '|' between lines
};

// The rows share one control and run in order, so state carries over: currentFrame() gives 0
// because the earlier gotoFrame(0) succeeded and gotoFrame(9) failed. Reordering rows can change
// their results.
TEST_F(FlashPlayerTest, MembersReachTheControlWithTheirTypeRules) {
    // Wrongly typed values are dropped without a log line, and methods given them return
    // undefined. The rules differ per member: playing takes 1 as true, while loop ignores 1 and
    // needs a real boolean. targetSetPropertyNum refuses the integer 5 but accepts 5.0. Reading a
    // property such as quality logs nothing, whereas getVariable logs the name and the value.
    const MemberRow rows[] = {
        {"trace(String(FlashPlayer)); trace(String(FlashPlayer()));", "[object FlashPlayer]|[object FlashPlayer]", ""},
        {"FlashPlayer.quality = 1; trace(FlashPlayer.quality);", "1", "Put\tQuality\t1"},
        {"FlashPlayer.quality = 'high'; FlashPlayer.quality = 1.5;", "", ""},
        {"FlashPlayer.playing = 1; trace(FlashPlayer.playing);", "true", "Put\tPlaying\ttrue"},
        {"FlashPlayer.playing = false; FlashPlayer.playing = 'yes'; trace(FlashPlayer.playing);", "false",
         "Put\tPlaying\tfalse"},
        {"FlashPlayer.loop = 1; FlashPlayer.loop = true; trace(FlashPlayer.loop);", "true", "Put\tLoop\ttrue"},
        {"FlashPlayer.salign = 5; FlashPlayer.salign = 'LT'; trace(FlashPlayer.salign);", "LT", "Put\tSAlign\tLT"},
        {"FlashPlayer.scaleMode = 2; trace(FlashPlayer.scaleMode);", "2", "Put\tScaleMode\t2"},
        {"FlashPlayer.backgroundColor = 0x112233; trace(FlashPlayer.backgroundColor);", "1122867",
         "Put\tBackgroundColor\t1122867"},
        {"FlashPlayer.wmode = 'opaque'; FlashPlayer.flashVars = 'a=1'; FlashPlayer.SWRemote = 'r';"
         "FlashPlayer.quality2 = 'best'; FlashPlayer.bgColor = '#ffffff'; FlashPlayer.base = '.';"
         "FlashPlayer.scale = 'showall'; FlashPlayer.menu = false; FlashPlayer.deviceFont = true;"
         "FlashPlayer.embedMovie = false; FlashPlayer.alignMode = 3;"
         "trace(FlashPlayer.wmode + FlashPlayer.flashVars + FlashPlayer.SWRemote + FlashPlayer.quality2"
         " + FlashPlayer.bgColor + FlashPlayer.base + FlashPlayer.scale + FlashPlayer.menu"
         " + FlashPlayer.deviceFont + FlashPlayer.embedMovie + FlashPlayer.alignMode);",
         "opaquea=1rbest#ffffff.showallfalsetruefalse3",
         "Put\tWMode\topaque|Put\tFlashVars\ta=1|Put\tSWRemote\tr|Put\tQuality2\tbest|Put\tBGColor\t#ffffff|"
         "Put\tBase\t.|Put\tScale\tshowall|Put\tMenu\tfalse|Put\tDeviceFont\ttrue|Put\tEmbedMovie\tfalse|"
         "Put\tAlignMode\t3"},
        {"FlashPlayer.totalFrames = 5; trace(FlashPlayer.totalFrames); trace(FlashPlayer.frameNum);", "2|0", ""},
        {"FlashPlayer.frameNum = 1; trace(FlashPlayer.frameNum); FlashPlayer.frameNum = '0';", "1",
         "Put\tFrameNum\t1"},
        {"trace(FlashPlayer.gotoFrame(0)); trace(FlashPlayer.gotoFrame('0'));", "true|undefined", "Call\tGotoFrame\t0"},
        {"trace(FlashPlayer.gotoFrame(9));", "false", "Call\tGotoFrame\t9|Error\tGotoFrame: frame 9 is outside the movie"},
        {"trace(FlashPlayer.currentFrame()); trace(FlashPlayer.percentLoaded());", "0|100",
         "Call\tCurrentFrame|Call\tPercentLoaded"},
        {"trace(FlashPlayer.frameLoaded(1)); trace(FlashPlayer.frameLoaded(true));", "true|undefined",
         "Call\tFrameLoaded\t1"},
        {"trace(FlashPlayer.stop()); trace(FlashPlayer.isPlaying()); trace(FlashPlayer.play());", "true|false|true",
         "Call\tStop|Call\tIsPlaying|Call\tPlay"},
        {"trace(FlashPlayer.back()); trace(FlashPlayer.forward()); trace(FlashPlayer.rewind());"
         "trace(FlashPlayer.stopPlay());",
         "true|true|true|true", "Call\tBack|Call\tForward|Call\tRewind|Call\tStopPlay"},
        {"trace(FlashPlayer.zoom(50)); trace(FlashPlayer.pan(1, 2, 0)); trace(FlashPlayer.pan(1, 2));"
         "trace(FlashPlayer.setZoomRect(0, 0, 10, 10));",
         "true|true|undefined|true", "Call\tZoom\t50|Call\tPan\t1\t2\t0|Call\tSetZoomRect\t0\t0\t10\t10"},
        {"trace(FlashPlayer.setVariable('v', 'x')); trace(FlashPlayer.getVariable('v'));"
         "trace(FlashPlayer.setVariable('v', 1));",
         "true|x|undefined", "SetVariable\tv\tx|GetVariable\tv\tx"},
        {"trace(FlashPlayer.getVariable('nothing'));", "undefined", "Error\tGetVariable: the movie has no variable nothing"},
        {"trace(FlashPlayer.targetSetPropertyNum('/', 2, 5));", "undefined", ""},
        {"trace(FlashPlayer.targetSetPropertyNum('/', 2, 5.0)); trace(FlashPlayer.targetGetPropertyNum('/', 2));",
         "true|5", "Call\tTSetPropertyNum\t/\t2\t5|Call\tTGetPropertyNum\t/\t2"},
        {"trace(FlashPlayer.targetSetProperty('/', 7, 'x')); trace(FlashPlayer.targetGetProperty('/', 7));"
         "trace(FlashPlayer.targetSetProperty('/', '7', 'x'));",
         "true|x|undefined", "Call\tTSetProperty\t/\t7\tx|Call\tTGetProperty\t/\t7"},
        {"trace(FlashPlayer.targetGotoFrame('/', 1)); trace(FlashPlayer.targetCurrentFrame('/'));"
         "trace(FlashPlayer.targetPlay('/')); trace(FlashPlayer.targetStopPlay('/'));",
         "true|1|true|true", "Call\tTGotoFrame\t/\t1|Call\tTCurrentFrame\t/|Call\tTPlay\t/|Call\tTStopPlay\t/"},
        {"trace(FlashPlayer.targetGotoLabel('/', 'none')); trace(FlashPlayer.targetCallFrame('/', 0));"
         "trace(FlashPlayer.targetCallLabel('/', 1));",
         "false|true|undefined",
         "Call\tTGotoLabel\t/\tnone|Error\tTGotoLabel: the movie has no label none|Call\tTCallFrame\t/\t0"},
        {"trace(FlashPlayer.flashVersion() > 0); trace(FlashPlayer.loadMovie(1, 'b.swf'));"
         "trace(FlashPlayer.loadMovie('1', 'b.swf'));",
         "true|true|undefined", "Call\tFlashVersion|Call\tLoadMovie\t1\tb.swf"},
    };
    for (const MemberRow& row : rows) {
        const auto lines = EvalLogged(row.script);
        // Non-fatal checks with the script attached: a failing row names itself and the remaining
        // rows still run.
        EXPECT_EQ(Traced(), row.traced) << row.script;
        EXPECT_EQ(Joined(lines), row.logged) << row.script;
    }
}

// Same fixture under another movie setting, with which the control reports failures marked
// "(scenario)".
class FailingControlTest : public FlashPlayerTest {
protected:
    const char* movieVariable() const override { return "LUMOX_TEST_MOVIE_FAILING"; }
};

TEST_F(FailingControlTest, FailedCallsGiveTheirFailureValues) {
    // The failure value depends on the member: -1 for frame numbers, the frame count and
    // percentLoaded, false for play, isPlaying and frameLoaded, and undefined for property reads,
    // labels and flashVersion. The final stop() succeeds, which shows that one failed call does
    // not block later ones.
    const auto lines = EvalLogged(
        "trace(FlashPlayer.totalFrames); trace(FlashPlayer.currentFrame()); trace(FlashPlayer.percentLoaded());"
        "trace(FlashPlayer.targetCurrentFrame('/')); trace(FlashPlayer.play()); trace(FlashPlayer.isPlaying());"
        "trace(FlashPlayer.frameLoaded(0)); trace(FlashPlayer.quality); trace(FlashPlayer.wmode);"
        "trace(FlashPlayer.targetCurrentLabel('/')); trace(FlashPlayer.targetGetPropertyNum('/', 1));"
        "trace(FlashPlayer.flashVersion()); trace(FlashPlayer.stop());");
    EXPECT_EQ(Traced(), "-1|-1|-1|-1|false|false|false|undefined|undefined|undefined|undefined|undefined|true");
    // These failures leave just an Error line, unlike gotoFrame(9) in the table above, which logs
    // the Call first and then the Error.
    EXPECT_EQ(Joined(lines),
              "Error\tTotalFrames fails (scenario)|Error\tCurrentFrame fails (scenario)|"
              "Error\tPercentLoaded fails (scenario)|Error\tTCurrentFrame fails (scenario)|"
              "Error\tPlay fails (scenario)|Error\tIsPlaying fails (scenario)|Error\tFrameLoaded fails (scenario)|"
              "Error\tQuality fails (scenario)|Error\tWMode fails (scenario)|Error\tTCurrentLabel fails (scenario)|"
              "Error\tTGetPropertyNum fails (scenario)|Error\tFlashVersion fails (scenario)|Call\tStop");
}

// Without a control, FlashPlayer acts like a plain script object. Reading an unknown name warns
// and gives undefined, and assigning totalFrames creates an ordinary property holding 3, where
// with a control the same assignment is ignored.
TEST_F(FlashPlayerTest, NoControlLeavesTheOrdinaryHandling) {
    InstallShellServices(nullptr);
    Eval("trace(FlashPlayer.totalFrames); trace(FlashPlayer.play); FlashPlayer.totalFrames = 3;"
         "trace(FlashPlayer.totalFrames); trace(String(FlashPlayer));");
    EXPECT_EQ(Traced(), "Warning: using undefined property \"totalFrames\"|undefined|"
                        "Warning: using undefined property \"play\"|undefined|3|[object FlashPlayer]");
    // Puts the fixture's services back so that the null does not outlast this test. The check
    // above is an EXPECT, so this line is reached even when the comparison fails.
    InstallShellServices(&services);
}

TEST_F(FlashPlayerTest, BoundVariablesAndMovieClips) {
    // bindData splits names at the dots, so four bound names yield one clip, user, with four
    // members; the 7 is no name and is skipped. updateData() then fetches the values, and they
    // arrive typed: age 42 plus 1 traces 43, not 421, and ratio 0.5 times 2 traces 1. Names match
    // in any letter case, and the full dotted path works as an index.
    Eval("FlashPlayer.bindData('user.name', 'user.age', 'user.id', 'user.ratio', 7); FlashPlayer.updateData();"
         "var u = FlashPlayer.user; trace(String(u)); trace(u.age + 1); trace(u.id); trace(u.ratio * 2);"
         "trace(u.name); trace(FlashPlayer.USER.NAME); trace(FlashPlayer['user.age']); trace(FlashPlayer.other);");
    EXPECT_EQ(Traced(), "[object MovieClip]|43|31|1|Ann|Ann|42|Warning: using undefined property \"other\"|undefined");

    // Writes land in the bound values; the movie sees them on updateData(false).
    auto lines = EvalLogged("FlashPlayer.user.age = 50; FlashPlayer.user.extra = 1; trace(FlashPlayer.user.age);"
                            "trace(FlashPlayer.user.extra); FlashPlayer.free = 2; trace(FlashPlayer.free);"
                            "FlashPlayer.updateData(false);");
    // Assigning to a name that was not bound stores nothing, on the clip as well as on FlashPlayer
    // itself: the later read warns and gives undefined.
    EXPECT_EQ(Traced(), "50|Warning: using undefined property \"extra\"|undefined|"
                        "Warning: using undefined property \"free\"|undefined");
    std::vector<std::wstring> written;
    for (const std::wstring& line : lines)
        if (line.rfind(L"SetVariable", 0) == 0) written.push_back(line);
    // Sorted because the test does not fix the order in which bound variables are written.
    std::sort(written.begin(), written.end());
    // updateData(false) writes every bound variable, not just changed ones: id, name and ratio go
    // out with their old values beside the new age of 50.
    EXPECT_EQ(Joined(written),
              "SetVariable\tuser.age\t50|SetVariable\tuser.id\t31|SetVariable\tuser.name\tAnn|"
              "SetVariable\tuser.ratio\t0.5");

    // A clip lives as long as something beneath it is bound. With ratio left, user is still a
    // MovieClip; unbinding ratio removes user as well. 'user.NAME' shows that unbinding ignores
    // letter case too.
    Eval("FlashPlayer.unbindData('user.NAME', 'user.age', 'user.id'); trace(String(FlashPlayer.user));"
         "FlashPlayer.unbindData('user.ratio'); trace(FlashPlayer.user);");
    EXPECT_EQ(Traced(), "[object MovieClip]|Warning: using undefined property \"user\"|undefined");

    // Binding 'a.b.c' creates the clips in between at once, without an updateData() call.
    // unbindAll() then removes the whole tree.
    Eval("FlashPlayer.bindData('a.b.c', 'a.d'); trace(String(FlashPlayer.a.b)); FlashPlayer.unbindAll();"
         "trace(FlashPlayer.a);");
    EXPECT_EQ(Traced(), "[object MovieClip]|Warning: using undefined property \"a\"|undefined");
}

TEST_F(FlashPlayerTest, MovieArraysAndObjects) {
    // Elements come back typed: l[1] is the number 7, so adding 1 gives 8, while n[0] + n[1] joins
    // two strings to "xy". An array the movie lacks gives length 0 rather than null, but a name
    // that is not a string gives undefined.
    Eval("var l = FlashPlayer.getArray('list'); trace(l.length); trace(l[0]); trace(l[1] + 1); trace(l[2]);"
         "var n = FlashPlayer.getArray('negative'); trace(n.length); trace(n[0] + n[1]);"
         "var b = FlashPlayer.getArray('big'); trace(b.length); trace(b[1]);"
         "trace(FlashPlayer.getArray('nothing').length); trace(FlashPlayer.getArray(3));");
    EXPECT_EQ(Traced(), "3|a|8|0.5|2|xy|2|q|0|undefined");

    // Member names may be given singly or inside an array. A name the movie lacks is left off the
    // result, so reading it warns, and the 4 in the array does not spoil the other names. With no
    // usable name at all the call gives undefined.
    Eval("var o = FlashPlayer.getObject('user', 'name', ['age', 'missing', 4]); trace(o.name); trace(o.age + 1);"
         "trace(o.missing); trace(FlashPlayer.getObject('user', 1));");
    EXPECT_EQ(Traced(), "Ann|43|Warning: using undefined property \"missing\"|undefined|undefined");

    // putArray writes one variable per element, named by its index from 0, and ignores a second
    // argument that is not an array. putObject skips functions, null and nested objects, so of the
    // four members of p just a is written.
    auto lines = EvalLogged("FlashPlayer.putArray('out', [1, 'b', true]); FlashPlayer.putArray('out', 'x');"
                            "function f() {} var p = new Object(); p.a = 1.5; p.f = f; p.n = null; p.o = new Object();"
                            "FlashPlayer.putObject('obj', p);");
    EXPECT_EQ(Traced(), "");
    EXPECT_EQ(Joined(lines), "SetVariable\tout.0\t1|SetVariable\tout.1\tb|SetVariable\tout.2\ttrue|"
                             "SetVariable\tobj.a\t1.5");
}

TEST_F(FlashPlayerTest, MovieToWindowInExactFitGivesTheClient) {
    RECT client{};
    // The expected values come from the live client rectangle, so the test does not depend on the
    // window's size.
    GetClientRect(controlWindow(), &client);
    // The arguments run left, right, top, bottom. 0, 320, 0, 240 is the movie's full frame, so
    // exact fit must map it onto the whole client area. A missing argument gives undefined, while
    // one of the wrong type still gives an object, here with right at 0.
    Eval("FlashPlayer.scaleMode = 2; var r = FlashPlayer.movieToWindow(0, 320, 0, 240);"
         "trace(r.left + ',' + r.right + ',' + r.top + ',' + r.bottom);"
         "trace(FlashPlayer.movieToWindow(0, 320, 0)); var z = FlashPlayer.movieToWindow('a', 0, 0, 0); trace(z.right);");
    EXPECT_EQ(Traced(), "0," + std::to_string(client.right) + ",0," + std::to_string(client.bottom) + "|undefined|0");
}

// Paths are pasted into quoted script strings, where a backslash would start an escape sequence.
// The argument is a copy, so the caller's path keeps its backslashes.
std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

TEST_F(FlashPlayerTest, MovieInfoOfPlainProjectorAndBadFiles) {
    std::ifstream in(movie, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the movie could not be read. substr(3) below would throw on a shorter string,
    // and the truncated file needs nine bytes to cut from.
    ASSERT_GT(bytes.size(), 8u);
    // A projector: an executable stub, the movie, and the movie's length in the last four bytes.
    std::string projector = "MZ" + std::string(100, '\x90') + bytes;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Appends the length lowest byte first: 0x0123 becomes 23 01 00 00.
    for (int i = 0; i < 4; ++i) projector.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any script opens it.
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder + name, std::ios::binary) << content;
        return Slashed(folder + name);
    };
    const std::string projectorPath = write("projector.exe", projector);
    const std::string empty = write("empty.swf", "");
    // Only the first three bytes differ from the good movie, so a null result must come from the
    // signature.
    const std::string wrong = write("wrong.swf", "XWS" + bytes.substr(3));
    // Nine bytes cover the fixed eight-byte header and break off inside the frame rectangle that
    // follows.
    const std::string truncated = write("truncated.swf", bytes.substr(0, 9));
    // The explicit count of 10 is needed because the literal contains zero bytes; without it the
    // string would end at the first one.
    const std::string corrupt = write("corrupt.swf", std::string("CWS\x0a\x4f\x00\x00\x00\x78\x9c", 10) +
                                                         std::string(30, '\xff'));
    const std::string compressed = Slashed(mainframe::ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_CWS")));

    // The compressed movie's header gives its length uncompressed: the plain file's of the same movie.
    std::ifstream plainCws(mainframe::ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_CWS_PLAIN")),
                           std::ios::binary | std::ios::ate);
    // Opened at the end, so tellg() is the file's size. If the file is absent it is -1, which then
    // shows up in the expected text.
    const auto compressedLength = static_cast<long long>(plainCws.tellg());
    // Tests for null with === so that undefined is not mistaken for it. The call with a number at
    // the end returns undefined and is therefore traced directly instead of going through show.
    const std::string show = "function show(i) { if (i === null) { trace('null'); return; }"
                             " var f = i.frameSize; trace([f.xMin, f.xMax, f.yMin, f.yMax, i.rate, i.frameCount,"
                             " i.version, i.size].join(' ')); }";
    // Serves for the plain movie and the projector alike: size is the embedded movie's length,
    // although the projector file is 106 bytes longer with its 102-byte stub and 4-byte trailer.
    const std::string expected = "0 320 0 240 12 2 10 " + std::to_string(bytes.size());
    Eval(show + "show(FlashPlayer.getMovieInfo('" + Slashed(movie) + "')); show(FlashPlayer.getMovieInfo('" +
         projectorPath + "')); show(FlashPlayer.getMovieInfo('" + Slashed(folder) + "missing.swf'));"
         "show(FlashPlayer.getMovieInfo('" + empty + "')); show(FlashPlayer.getMovieInfo('" + wrong +
         "')); show(FlashPlayer.getMovieInfo('" + truncated + "')); show(FlashPlayer.getMovieInfo('" + corrupt +
         "')); show(FlashPlayer.getMovieInfo('" + compressed + "')); trace(FlashPlayer.getMovieInfo(1));");
    // The five nulls are, in order, the missing, empty, wrong, truncated and corrupt files.
    EXPECT_EQ(Traced(), expected + "|" + expected + "|null|null|null|null|null|0 640 0 480 24 7 8 " +
                            std::to_string(compressedLength) + "|undefined");
}

TEST_F(FlashPlayerTest, PrintingSettingsReachThePrintDialog) {
    // showPrintDlg starts out true and takes booleans alone, so the 1 leaves it false.
    // printerProperties reads undefined until a script sets it.
    Eval("trace(FlashPlayer.showPrintDlg); FlashPlayer.showPrintDlg = false; FlashPlayer.showPrintDlg = 1;"
         "trace(FlashPlayer.showPrintDlg); trace(FlashPlayer.printerProperties);"
         "var pp = new Object(); pp.copies = 2; pp.orientation = 2; pp.paperSize = 'a'; pp.pageWidth = 2.5;"
         "FlashPlayer.printerProperties = pp; trace(FlashPlayer.printerProperties.copies);");
    EXPECT_EQ(Traced(), "true|false|undefined|2");
    // A reference to process-wide settings, so the checks after the second Eval see its changes
    // through the same variable.
    mainframe::PrintSettings& settings = mainframe::ProcessPrintSettings();
    EXPECT_FALSE(settings.showPrintDialog);
    EXPECT_EQ(settings.userInterfaceThread, GetCurrentThreadId());
    // Fatal, because the next line calls it; the optional is likewise asserted before it is
    // dereferenced.
    ASSERT_TRUE(settings.printerProperties);
    const auto properties = settings.printerProperties();
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(properties->copies, std::optional<int>(2));
    EXPECT_EQ(properties->orientation, std::optional<int>(2));
    // A member of the wrong type is left unset, not converted, and does not stop copies and
    // orientation from coming through.
    EXPECT_FALSE(properties->paperSize.has_value());
    EXPECT_FALSE(properties->pageWidth.has_value());

    // Assigning something other than an object clears the properties: the callback stays callable
    // but returns no value. The dialog flag goes back to its initial true, since these settings
    // outlive the test.
    Eval("FlashPlayer.printerProperties = 'none'; FlashPlayer.showPrintDlg = true;");
    EXPECT_FALSE(settings.printerProperties().has_value());
    EXPECT_TRUE(settings.showPrintDialog);
}

TEST_F(FlashPlayerTest, ContextMenuHandlerTakesTheRightClick) {
    // Comparing window with itself checks that repeated reads give the same script object, not a
    // fresh wrapper each time.
    Eval("trace(FlashPlayer.window.handle == " + hex(controlWindow()) + "); trace(FlashPlayer.window == FlashPlayer.window);"
         "FlashPlayer.onContextMenu = function () { trace('menu'); };");
    EXPECT_EQ(Traced(), "true|true");
    trace.texts.clear();
    // SendMessageW returns after the window has handled the message, so no pumping is needed
    // before the trace is read. The press and release together must call the handler once.
    SendMessageW(controlWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageW(controlWindow(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(Traced(), "menu");
    // With a script handler in place the control must not open its own menu as well.
    EXPECT_TRUE(log_.lines(L"OwnMenu").empty());

    // Assigning null removes the handler, so the next right click traces nothing.
    Eval("FlashPlayer.onContextMenu = null;");
    SendMessageW(controlWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(Traced(), "");
}

} // namespace
} // namespace lumox::objects

namespace lumox::objects {
namespace {

// The LPARAM carries a pointer to the caller's counter. Returning TRUE keeps the enumeration
// going; FALSE would end it early.
BOOL CALLBACK CountChild(HWND, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

// EnumChildWindows also visits children of children, so a count of before + 1 means the new
// control added exactly one window in all.
int ChildCount(HWND parent) {
    int count = 0;
    EnumChildWindows(parent, CountChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

using CreateControlTest = FlashPlayerTest;

TEST_F(CreateControlTest, TheStandInFromItsClassIdWithAPropertyBag) {
    const int before = ChildCount(controlWindow());
    // The four numbers are left, top, right and bottom, so the width is 110 - 10 = 100. The
    // parameter string is split at '&' and then at the first '=', which keeps "x=1" whole as the
    // value of FlashVars; the empty entry and the nameless "=bad" are passed over.
    Eval("var c = createControl('{D27CDB6E-AE6D-11CF-96B8-444553540000}', 10, 10, 110, 60,"
         " 'movie=a.swf&FlashVars=x=1&&=bad&Src='); trace(String(c)); trace(String(c.activex));"
         "trace(c.window.parent.handle == FlashPlayer.window.handle); trace(c.window.width);"
         "var h = c.window.handle; trace(c.activex.FlashVars);");
    EXPECT_EQ(Traced(), "[object ActiveXControl]|[object ActiveXObject]|true|100|x=1");
    // The lines follow the order in which the control asks, not the order in the string. "movie"
    // answers a request for Movie, so letter case is ignored, and Src with no value is answered
    // with the error code E_INVALIDARG.
    EXPECT_EQ(Joined(log_.lines(L"Bag")), "Bag\tMovie\ta.swf|Bag\tSrc\terror 0x80070057|Bag\tFlashVars\tx=1");
    EXPECT_EQ(ChildCount(controlWindow()), before + 1);
    // Called from outside the control's own messages, destroy() takes the window away at once; no
    // pumping is needed before the count.
    Eval("c.destroy(); trace(c.activex); trace(c.window);");
    EXPECT_EQ(Traced(), "undefined|undefined");
    EXPECT_EQ(ChildCount(controlWindow()), before);
}

TEST_F(CreateControlTest, TheContextsEndTakesLiveControlsWithIt) {
    const int before = ChildCount(controlWindow());
    // The control is deliberately still in use, held by a variable and carrying a message handler,
    // when the context ends.
    Eval("var kept = createControl('{D27CDB6E-AE6D-11CF-96B8-444553540000}', 0, 0, 40, 40);"
         "kept.window.onMessage = function () {}; trace(String(kept));");
    EXPECT_EQ(Traced(), "[object ActiveXControl]");
    EXPECT_EQ(ChildCount(controlWindow()), before + 1);
    frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    // Lets queued messages run, so that teardown which is not immediate has finished before the
    // count.
    test::pumpFor(20);
    EXPECT_EQ(ChildCount(controlWindow()), before);
}

TEST_F(CreateControlTest, DestroyFromItsOwnWindowsMessageWaitsForItsReturn) {
    const int before = ChildCount(controlWindow());
    // 0x8123 lies in the WM_APP range, so system messages will not trigger the handler. The window
    // handle is traced as a decimal number for the test to send to.
    Eval("var d = createControl('{D27CDB6E-AE6D-11CF-96B8-444553540000}', 0, 0, 40, 40); var h = d.window.handle;"
         "d.window.onMessage = function (m) { if (m == 0x8123) { d.destroy(); trace('destroyed'); } }; trace(h);");
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stoll(Traced())));
    ASSERT_TRUE(IsWindow(window));
    trace.texts.clear();
    // destroy() runs here inside the window's own message handling. Removing the window at that
    // point would pull it from under the code still on the stack, so it is hidden first and
    // destroyed later.
    SendMessageW(window, 0x8123, 0, 0);
    EXPECT_EQ(Traced(), "destroyed");
    EXPECT_TRUE(IsWindow(window));  // still there while the message ran
    EXPECT_FALSE(IsWindowVisible(window));
    // The postponed destruction needs the message loop; after pumping, the window must be gone.
    test::pumpFor(50);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ChildCount(controlWindow()), before);
}

TEST_F(CreateControlTest, UnknownKindsGiveNullAndLeaveNoWindow) {
    const int before = ChildCount(controlWindow());
    // Unknown names, unknown class ids, a number and no argument at all each give null instead of
    // a script error.
    Eval("trace(createControl('No.Such.Control') === null);"
         "trace(createControl('{00000000-0000-0000-0000-000000000001}') === null);"
         "trace(createControl(5) === null); trace(createControl() === null);"
         "trace(createControl('WMPlayer.OCX') === null);");
    // Wine's media player makes a window but offers no IDispatch: the window goes again.
    EXPECT_EQ(Traced(), "true|true|true|true|true");
    EXPECT_EQ(ChildCount(controlWindow()), before);
}

TEST_F(CreateControlTest, ARealSecondControlInTheGivenParent) {
    // The last argument names the parent window, replacing the default seen above, where the
    // parent was FlashPlayer.window.
    Eval("var e = createControl('Shell.Explorer', 10, 10, 210, 110, undefined, '', " + hex(frameWindow()) +
         "); trace(String(e)); trace(e.window.parent.handle == getMainWnd().handle); e.destroy();");
    EXPECT_EQ(Traced(), "[object ActiveXControl]|true");
}

} // namespace
} // namespace lumox::objects
