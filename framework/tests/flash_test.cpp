// The Flash control wrapper against the stand-in: one row per member (the value written, the
// value read back, the stand-in's log line), and the FSCommand and FlashCall events with
// SetReturnValue and CallFunction inside the handler.
#include "test_support.h"

#include "framework/flash/shockwave_flash.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumox::framework;

namespace {

// Drives a control through CShockwaveFlash and checks it from two sides: the HRESULT and value
// that the wrapper returns, and the tab-separated lines that the calls leave in the log. The
// fixture gives each test a fresh OLE session, parent window, log and control. Properties and
// methods are checked from tables whose rows run in order on one control, so a row can depend on
// the state left by an earlier one. The event tests set a handler first, then load a movie, play
// it and pump messages until the events have arrived. kText has characters outside ASCII, so a
// lossy conversion on the way would show.
const std::wstring kText = L"Gr\u00fc\u00dfe \u2713";

std::wstring movie(const char* variable) { return test::fileFromEnvironment(variable); }

// These overloads bring the wrapper's result types to one text form, so a table row can state its
// expected value once and compare it with both the returned value and the log line.
std::wstring asText(const CShockwaveFlash::Text& r) { return r.value; }
std::wstring asText(const CShockwaveFlash::Long& r) { return std::to_wstring(r.value); }
std::wstring asText(const CShockwaveFlash::Bool& r) { return r.value ? L"true" : L"false"; }

// Members are destroyed in reverse order, so flash goes first, while its parent window and the OLE
// session still exist. Keep flash declared last.
class FlashWrapper : public ::testing::Test {
protected:
    OleSession ole;
    test::ParentWindow parent;
    test::StandinLog log;
    CShockwaveFlash flash;

    // The control is created here and not in a constructor because ASSERT macros need a function
    // returning void; a fatal failure in SetUp also keeps the test body from running without a
    // control.
    void SetUp() override {
        ASSERT_TRUE(parent.handle());
        ASSERT_EQ(flash.create(parent.handle(), RECT{0, 0, 320, 200}), S_OK);
    }
    // Pumps messages until `done` holds or five seconds passed.
    bool pumpUntil(const std::function<bool()>& done) {
        // At most 250 rounds of 20 ms make the five seconds. The condition is tested before each
        // round, so nothing is pumped when it already holds.
        for (int i = 0; i < 250 && !done(); ++i) test::pumpFor(20);
        // Asked once more so that an event arriving in the last round still counts.
        return done();
    }
};

TEST_F(FlashWrapper, EveryPropertyIsWrittenReadBackAndLogged) {
    const std::wstring moviePath = movie("LUMOX_TEST_MOVIE_FRAMES");
    ASSERT_FALSE(moviePath.empty());
    struct Row {
        const wchar_t* name;
        // std::function hides the setters' different parameter types, so that they fit in one
        // table.
        std::function<HRESULT(CShockwaveFlash&)> write;
        std::function<std::pair<HRESULT, std::wstring>(CShockwaveFlash&)> read;
        std::wstring value; // as read back and as logged
    };
    // Turns a pointer to a getter into a reader that returns the HRESULT and the value as text.
    // Both lambdas are generic because the getters return different result types; get is captured
    // by value because the reader outlives this call.
    auto text = [](auto get) {
        return [get](CShockwaveFlash& f) {
            auto r = (f.*get)();
            return std::pair{r.hr, asText(r)};
        };
    };
    // Movie comes first because the later rows and the frame count below work on the loaded movie.
    // Numbers are compared in decimal: the colour 0xCC3300 is 204 * 65536 + 51 * 256 = 13382400.
    const Row rows[] = {
        {L"Movie", [&](auto& f) { return f.put_Movie(moviePath); }, text(&CShockwaveFlash::get_Movie), moviePath},
        {L"Playing", [](auto& f) { return f.put_Playing(false); }, text(&CShockwaveFlash::get_Playing), L"false"},
        {L"Quality", [](auto& f) { return f.put_Quality(2); }, text(&CShockwaveFlash::get_Quality), L"2"},
        {L"Loop", [](auto& f) { return f.put_Loop(false); }, text(&CShockwaveFlash::get_Loop), L"false"},
        {L"FrameNum", [](auto& f) { return f.put_FrameNum(2); }, text(&CShockwaveFlash::get_FrameNum), L"2"},
        {L"ScaleMode", [](auto& f) { return f.put_ScaleMode(3); }, text(&CShockwaveFlash::get_ScaleMode), L"3"},
        {L"AlignMode", [](auto& f) { return f.put_AlignMode(5); }, text(&CShockwaveFlash::get_AlignMode), L"5"},
        {L"BackgroundColor", [](auto& f) { return f.put_BackgroundColor(0xCC3300); },
         text(&CShockwaveFlash::get_BackgroundColor), L"13382400"},
        {L"WMode", [](auto& f) { return f.put_WMode(L"transparent"); }, text(&CShockwaveFlash::get_WMode),
         L"transparent"},
        {L"SAlign", [](auto& f) { return f.put_SAlign(L"TL"); }, text(&CShockwaveFlash::get_SAlign), L"TL"},
        {L"Menu", [](auto& f) { return f.put_Menu(false); }, text(&CShockwaveFlash::get_Menu), L"false"},
        {L"Base", [](auto& f) { return f.put_Base(L"Z:\\base\\"); }, text(&CShockwaveFlash::get_Base), L"Z:\\base\\"},
        {L"Scale", [](auto& f) { return f.put_Scale(L"noscale"); }, text(&CShockwaveFlash::get_Scale), L"noscale"},
        {L"DeviceFont", [](auto& f) { return f.put_DeviceFont(true); }, text(&CShockwaveFlash::get_DeviceFont),
         L"true"},
        {L"EmbedMovie", [](auto& f) { return f.put_EmbedMovie(true); }, text(&CShockwaveFlash::get_EmbedMovie),
         L"true"},
        {L"BGColor", [](auto& f) { return f.put_BGColor(L"#336699"); }, text(&CShockwaveFlash::get_BGColor),
         L"#336699"},
        {L"Quality2", [](auto& f) { return f.put_Quality2(L"medium"); }, text(&CShockwaveFlash::get_Quality2),
         L"medium"},
        {L"SWRemote", [](auto& f) { return f.put_SWRemote(L"swRemote=\"x\""); }, text(&CShockwaveFlash::get_SWRemote),
         L"swRemote=\"x\""},
        {L"FlashVars", [&](auto& f) { return f.put_FlashVars(L"a=1&b=" + kText); },
         text(&CShockwaveFlash::get_FlashVars), L"a=1&b=" + kText},
    };
    for (const Row& row : rows) {
        // The rows share the same EXPECT lines, so the trace is what names the failing property.
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.name)));
        EXPECT_EQ(row.write(flash), S_OK);
        auto [hr, value] = row.read(flash);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(value, row.value);
        // For Quality the expected line is "Put", "Quality" and "2", joined by tabs.
        EXPECT_TRUE(log.contains(std::wstring(L"Put\t") + row.name + L"\t" + row.value));
    }
    // Read-only: the movie's frame count.
    auto total = flash.get_TotalFrames();
    EXPECT_EQ(total.hr, S_OK);
    // Holds only while the movie from the first row is still loaded.
    EXPECT_EQ(total.value, 3);
    // Writing a read-only property fails, and the failure is told apart from a value.
    EXPECT_TRUE(FAILED(flash.put(CShockwaveFlash::kTotalFrames, Variant(7))));
    Variant unknown;
    // The status must report the unknown id; an empty result alone could be mistaken for a value.
    EXPECT_TRUE(FAILED(flash.get(4242, unknown)));
}

TEST_F(FlashWrapper, EveryMethodIsCalledByItsDispatchIdAndLogged) {
    const std::wstring moviePath = movie("LUMOX_TEST_MOVIE_FRAMES");
    ASSERT_EQ(flash.put_Playing(false), S_OK);
    ASSERT_EQ(flash.put_Movie(moviePath), S_OK);
    struct Row {
        const wchar_t* name;
        std::function<std::pair<HRESULT, std::wstring>(CShockwaveFlash&)> call;
        std::wstring result; // "" for methods without a result
        std::wstring logged; // the Call line's fields after "Call"
    };
    // Methods without a result give an empty text, so both kinds of method fit the same row type
    // and the same comparison.
    auto plain = [](HRESULT hr) { return std::pair{hr, std::wstring()}; };
    auto valued = [](const auto& r) { return std::pair{r.hr, asText(r)}; };
    // The order matters, since rows read what earlier ones set: Stop precedes the "false" of
    // IsPlaying, GotoFrame(2) the "2" of CurrentFrame, TGotoLabel the "middle" of TCurrentLabel,
    // and the two property setters the 30 and 1.5 that the next rows read. LoadMovie stands last,
    // so loading again cannot disturb the others.
    const Row rows[] = {
        {L"Play", [&](auto& f) { return plain(f.Play()); }, L"", L"Play"},
        {L"Stop", [&](auto& f) { return plain(f.Stop()); }, L"", L"Stop"},
        {L"IsPlaying", [&](auto& f) { return valued(f.IsPlaying()); }, L"false", L"IsPlaying"},
        {L"GotoFrame", [&](auto& f) { return plain(f.GotoFrame(2)); }, L"", L"GotoFrame\t2"},
        {L"CurrentFrame", [&](auto& f) { return valued(f.CurrentFrame()); }, L"2", L"CurrentFrame"},
        {L"Back", [&](auto& f) { return plain(f.Back()); }, L"", L"Back"},
        {L"Forward", [&](auto& f) { return plain(f.Forward()); }, L"", L"Forward"},
        {L"Rewind", [&](auto& f) { return plain(f.Rewind()); }, L"", L"Rewind"},
        {L"StopPlay", [&](auto& f) { return plain(f.StopPlay()); }, L"", L"StopPlay"},
        {L"PercentLoaded", [&](auto& f) { return valued(f.PercentLoaded()); }, L"100", L"PercentLoaded"},
        {L"FrameLoaded", [&](auto& f) { return valued(f.FrameLoaded(1)); }, L"true", L"FrameLoaded\t1"},
        {L"Zoom", [&](auto& f) { return plain(f.Zoom(50)); }, L"", L"Zoom\t50"},
        {L"Pan", [&](auto& f) { return plain(f.Pan(10, -20, 1)); }, L"", L"Pan\t10\t-20\t1"},
        {L"SetZoomRect", [&](auto& f) { return plain(f.SetZoomRect(1, 2, 3, 4)); }, L"", L"SetZoomRect\t1\t2\t3\t4"},
        {L"TGotoFrame", [&](auto& f) { return plain(f.TGotoFrame(L"/", 1)); }, L"", L"TGotoFrame\t/\t1"},
        {L"TCurrentFrame", [&](auto& f) { return valued(f.TCurrentFrame(L"/")); }, L"1", L"TCurrentFrame\t/"},
        {L"TGotoLabel", [&](auto& f) { return plain(f.TGotoLabel(L"/", L"middle")); }, L"", L"TGotoLabel\t/\tmiddle"},
        {L"TCurrentLabel", [&](auto& f) { return valued(f.TCurrentLabel(L"/")); }, L"middle", L"TCurrentLabel\t/"},
        {L"TPlay", [&](auto& f) { return plain(f.TPlay(L"/")); }, L"", L"TPlay\t/"},
        {L"TStopPlay", [&](auto& f) { return plain(f.TStopPlay(L"/")); }, L"", L"TStopPlay\t/"},
        {L"TSetProperty", [&](auto& f) { return plain(f.TSetProperty(L"/", 2, L"30")); }, L"",
         L"TSetProperty\t/\t2\t30"},
        {L"TGetProperty", [&](auto& f) { return valued(f.TGetProperty(L"/", 2)); }, L"30", L"TGetProperty\t/\t2"},
        {L"TSetPropertyNum", [&](auto& f) { return plain(f.TSetPropertyNum(L"/", 3, 1.5)); }, L"",
         L"TSetPropertyNum\t/\t3\t1.5"},
        {L"TGetPropertyNum",
         [&](auto& f) {
             auto r = f.TGetPropertyNum(L"/", 3);
             // std::to_wstring would print 1.5 as "1.500000", so the expected value gets its short
             // form by hand; any other number keeps the long form and fails the comparison
             // readably.
             return std::pair{r.hr, r.value == 1.5 ? std::wstring(L"1.5") : std::to_wstring(r.value)};
         },
         L"1.5", L"TGetPropertyNum\t/\t3"},
        {L"TCallFrame", [&](auto& f) { return plain(f.TCallFrame(L"/", 1)); }, L"", L"TCallFrame\t/\t1"},
        {L"TCallLabel", [&](auto& f) { return plain(f.TCallLabel(L"/", L"middle")); }, L"", L"TCallLabel\t/\tmiddle"},
        {L"LoadMovie", [&](auto& f) { return plain(f.LoadMovie(0, moviePath)); }, L"", L"LoadMovie\t0\t" + moviePath},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.name)));
        auto [hr, result] = row.call(flash);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(result, row.result);
        // The log line holds the name and the arguments but not the result: GotoFrame(2) is looked
        // up as "Call", "GotoFrame" and "2" with tabs between.
        EXPECT_TRUE(log.contains(L"Call\t" + row.logged));
    }
}

TEST_F(FlashWrapper, VersionVariablesAndMenuCommands) {
    auto version = flash.FlashVersion();
    ASSERT_EQ(version.hr, S_OK);
    // For example, 0x000A0000 has the high word 0x000A, which is 10.
    EXPECT_EQ(HIWORD(version.value), 10); // the major version is the high word

    ASSERT_EQ(flash.SetVariable(L"name", kText), S_OK);
    auto value = flash.GetVariable(L"name");
    EXPECT_EQ(value.hr, S_OK);
    EXPECT_EQ(value.value, kText);
    // Variable lines start with the method's own name instead of "Call", and the line for
    // GetVariable also carries the value that was read.
    EXPECT_TRUE(log.contains(L"SetVariable\tname\t" + kText));
    EXPECT_TRUE(log.contains(L"GetVariable\tname\t" + kText));

    flash.sendCommand(20025);
    // The call's outcome is not looked at above, so the log line is the only proof that the
    // command arrived.
    EXPECT_TRUE(log.contains(L"Call\tCommand\t20025"));
}

TEST_F(FlashWrapper, FSCommandTextsArriveUnchanged) {
    std::vector<std::pair<std::wstring, std::wstring>> commands;
    // Set before the movie is loaded, so that no early event is missed. The handler stores copies
    // of both texts, which stay valid after the event has returned.
    flash.onFSCommand = [&](const std::wstring& command, const std::wstring& argument) {
        commands.emplace_back(command, argument);
    };
    ASSERT_EQ(flash.put_Movie(movie("LUMOX_TEST_MOVIE_FSCOMMAND")), S_OK);
    flash.Play();
    // The assertion also guards the access to commands[0] below.
    ASSERT_TRUE(pumpUntil([&] { return !commands.empty(); })) << "no FSCommand";
    EXPECT_EQ(commands[0].first, L"greet");
    EXPECT_EQ(commands[0].second, kText);
}

TEST_F(FlashWrapper, FlashCallHandlerCallsBackAndSetsTheReturnValue) {
    std::vector<std::wstring> requests;
    std::wstring echoed;
    // This handler is entered again while it is still running: the "top" request calls "outer" in
    // the movie, which sends the "inner" request before it returns. The inner run answers "deep
    // ...", that answer comes back as reply, and the top run passes it on as its own return value.
    flash.onFlashCall = [&](const std::wstring& request) {
        // Recorded before any nested call, so the top request is at index 0 and the inner one at
        // index 1.
        requests.push_back(request);
        if (request.find(L"\"top\"") != std::wstring::npos) {
            // Two levels: this call makes the movie call us again (FlashCall "inner").
            auto reply = flash.CallFunction(L"<invoke name=\"outer\" returntype=\"xml\"><arguments></arguments></invoke>");
            auto echo = flash.CallFunction(L"<invoke name=\"echoBack\" returntype=\"xml\"><arguments><string>" + kText +
                                           L"</string></arguments></invoke>");
            echoed = echo.value;
            // Comes after both nested calls, when the inner request has already been given its own
            // answer.
            flash.SetReturnValue(reply.ok() ? reply.value : L"<string>failed</string>");
        } else if (request.find(L"\"inner\"") != std::wstring::npos) {
            flash.SetReturnValue(L"<string>deep " + kText + L"</string>");
        }
    };
    ASSERT_EQ(flash.put_Movie(movie("LUMOX_TEST_MOVIE_FLASHCALL")), S_OK);
    flash.Play();
    // Waits for the Return lines and not for the requests, because a request is recorded before
    // its answer is set.
    ASSERT_TRUE(pumpUntil([&] { return log.lines(L"Return").size() >= 2; })) << "no FlashCall returned";

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find(kText), std::wstring::npos) << "the request text arrives unchanged";
    EXPECT_NE(requests[1].find(L"\"inner\""), std::wstring::npos);
    EXPECT_EQ(echoed, L"<string>" + kText + L"</string>");
    const std::wstring deep = L"<string>deep " + kText + L"</string>";
    // The inner call returns first and the top call second; both lines are equal because the top
    // request hands on the inner answer.
    EXPECT_EQ(log.lines(L"Return"), (std::vector<std::wstring>{L"Return\t" + deep, L"Return\t" + deep}));
}

TEST_F(FlashWrapper, AFailedCallIsToldApartFromAValue) {
    // No movie is loaded in this test, so nothing can answer to "nobody".
    auto reply = flash.CallFunction(L"<invoke name=\"nobody\" returntype=\"xml\"><arguments></arguments></invoke>");
    EXPECT_TRUE(FAILED(reply.hr));
    EXPECT_EQ(reply.value, L"");
    flash.destroyControl();
    // Without a control the wrapper must report E_POINTER itself, for a method with a result as
    // well as for a property write.
    EXPECT_EQ(flash.FlashVersion().hr, E_POINTER);
    EXPECT_EQ(flash.put_Movie(L"x.swf"), E_POINTER);
}

} // namespace
