// MCI under Wine: the class through the engine's own dispatch, with the test player host (a frame
// and the stand-in control as the main view) for the playback window and the notifications, and
// without a host where there is no main view. The sound files are written by the tests.
#include "engine/heap/heap.h"
#include "hostlib/player/player_host.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>
#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace lumox {
namespace {

using testing::HostClassTest;
using testing::PlayerHostClassTest;

// A mono 16-bit PCM WAV of a square wave.
void WriteTone(const std::string& path, int milliseconds, int frequency) {
    // At 8000 samples a second and two bytes a sample, a tone of 300 ms holds 2400 samples or 4800
    // data bytes. OpensAWaveFileAndAnswersAsMciDoes counts on this: its 1000 ms tone must report
    // 16000 bytes.
    constexpr std::uint32_t kRate = 8000;
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::vector<std::int16_t> data(samples);
    // The division numbers the half periods and the sign follows their parity. At 440 Hz sample 9
    // still gives 7920 / 8000 = 0 and sample 10 gives 8800 / 8000 = 1, so the first ten samples
    // are low and the eleventh is high.
    for (std::uint32_t i = 0; i < samples; ++i) data[i] = (i * 2 * frequency / kRate) % 2 ? 8000 : -8000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    out.write(reinterpret_cast<const char*>(data.data()), dataBytes);
}

// An uncompressed AVI of `count` frames of 64 x 48 at 10 frames a second, each frame one colour
// (frame i: red i * 40, green 200 - i * 40, blue 90).
void WriteMovie(const std::string& path, int count) {
    // A row takes 64 * 3 = 192 bytes, already a multiple of four, so the frames need none of the
    // row padding a DIB can have. Another width could need it.
    constexpr std::uint32_t kWidth = 64, kHeight = 48, kFrameBytes = kWidth * kHeight * 3;
    std::string out;
    const auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const auto fourcc = [&](const char* code) { out.append(code, 4); };
    // A chunk or list whose size is patched once its body is written.
    std::vector<std::size_t> open;
    // Writes a zero where the size belongs and remembers its position. The stack lets chunks nest,
    // so each begin needs its own end, in reverse order.
    const auto begin = [&](const char* code, const char* listType = nullptr) {
        fourcc(code);
        open.push_back(out.size());
        u32(0);
        if (listType != nullptr) fourcc(listType);
    };
    const auto end = [&] {
        const std::size_t at = open.back();
        open.pop_back();
        // The size counts what follows the size field, list type included. The chunks written here
        // all have an even length, so no pad byte is needed between them.
        const std::uint32_t size = static_cast<std::uint32_t>(out.size() - at - 4);
        std::memcpy(&out[at], &size, 4);
    };
    begin("RIFF", "AVI ");
    begin("LIST", "hdrl");
    begin("avih");
    u32(100000); u32(kFrameBytes * 10); u32(0); u32(0x10);  // 10 frames a second, has an index
    u32(static_cast<std::uint32_t>(count)); u32(0); u32(1); u32(kFrameBytes);
    u32(kWidth); u32(kHeight); u32(0); u32(0); u32(0); u32(0);
    end();
    begin("LIST", "strl");
    begin("strh");
    fourcc("vids"); fourcc("DIB "); u32(0); u16(0); u16(0); u32(0);
    // Scale 1 and rate 10 make 10 / 1 = 10 frames a second, the same speed as the 100000
    // microseconds a frame in avih; change both together.
    u32(1); u32(10); u32(0); u32(static_cast<std::uint32_t>(count)); u32(kFrameBytes); u32(0xFFFFFFFF); u32(0);
    u16(0); u16(0); u16(kWidth); u16(kHeight);
    end();
    begin("strf");
    u32(40); u32(kWidth); u32(kHeight); u16(1); u16(24); u32(0); u32(kFrameBytes); u32(0); u32(0); u32(0); u32(0);
    end();
    end();
    end();
    begin("LIST", "movi");
    // Stepping back four bytes lands on the list type itself, the origin of the index offsets. The
    // first frame's chunk thus gets offset 4, the second 4 + 8 + 9216 = 9228.
    const std::size_t movi = out.size() - 4;
    std::vector<std::uint32_t> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(out.size() - movi));
        begin("00db");
        for (std::uint32_t p = 0; p < kWidth * kHeight; ++p) {
            // DIB pixels are stored blue, green, red. With five frames the last has green 200 -
            // 160 = 40 and red 160, so neither value leaves the byte range.
            out += static_cast<char>(90);
            out += static_cast<char>(200 - i * 40);
            out += static_cast<char>(i * 40);
        }
        end();
    }
    end();
    begin("idx1");
    for (std::uint32_t offset : offsets) { fourcc("00db"); u32(0x10); u32(offset); u32(kFrameBytes); }
    end();
    end();
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Dispatches this thread's messages until `done` or `ms` milliseconds (five seconds) have passed.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the first message is taken, so one that already holds
    // dispatches nothing.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
    return true;
}

int PlaybackWindowsUnder(HWND parent) {
    int count = 0;
    for (HWND w = FindWindowExA(parent, nullptr, "Kavrel_Playback_Window", nullptr); w != nullptr;
         w = FindWindowExA(parent, w, "Kavrel_Playback_Window", nullptr)) {
        ++count;
    }
    return count;
}

// Script globals outlive a Run, so later calls in a test can use the objects that earlier ones
// made.
class MciTest : public PlayerHostClassTest {
protected:
    // Runs script text that must run; its last value as text.
    std::string Run(const std::string& text) {
        const testing::ScriptOutcome outcome = RunScript(text);
        EXPECT_TRUE(outcome.ran) << outcome.error << "\n" << text;
        return outcome.last;
    }
    // Backslashes are doubled because the script would read a single one as an escape.
    std::string Quoted(const std::string& path) {
        std::string quoted = "'";
        for (char ch : path) quoted += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        return quoted + "'";
    }
    HWND view() { return host->control().handle(); }
    std::string Global(const char* name) { return Text(ToString(*engine, HostClassTest::Global(name))); }
};

// The make functions put the first part in the lowest byte: 3 * 65536 + 2 * 256 + 1 = 197121. A
// fraction, a string or a missing argument gives undefined instead of an error.
TEST_F(MciTest, TimeHelpersWorkOnTheClassAndOnPlayers) {
    struct Case { const char* expression; const char* expected; };
    const Case cases[] = {
        {"MCI.makeHMS(1, 2, 3)", "197121"},            // 0x030201
        {"MCI.hmsSecond(MCI.makeHMS(1, 2, 3))", "3"},
        {"MCI.makeTMSF(1, 2, 3, 4)", "67305985"},      // 0x04030201
        {"MCI.makeTMSF(0, 0, 0, 255)", "4278190080"},  // unsigned
        {"MCI.tmsfFrame(MCI.makeTMSF(1, 2, 3, 4))", "4"},
        {"new MCI().msfFrame(MCI.makeMSF(7, 8, 9))", "9"},
        {"MCI().tmsfTrack(0x0403020A)", "10"},
        {"MCI.makeHMS(1.5, 2, 3)", "undefined"},
        {"MCI.hmsHour('1')", "undefined"},
        {"MCI.makeTMSF(1, 2, 3)", "undefined"},
        {"String(new MCI())", "[object MCI]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.expression), c.expected) << c.expression;
}

TEST_F(MciTest, PropertiesKeepTheirTypes) {
    // The rows share this one player and run in order, so a row can depend on what an earlier one
    // set or asked.
    Run("var m = new MCI();");
    struct Case { const char* script; const char* expected; };
    const Case cases[] = {
        {"m.fileName === null", "true"},
        {"m.fileName = 12; typeof m.fileName + m.fileName", "string12"},
        {"m.from", "-1"},
        {"m.from = 2.5; m.from", "-1"},  // integers only
        {"m.frames = 3; m.frames", "3"},
        {"m.left = 7.9; m.left", "7"},     // doubles truncated
        {"m.notify = 1; m.notify", "true"},
        {"m.notify = 'yes'; m.notify", "true"},  // other types are ignored
        {"m.wait = false; m.wait", "false"},
        {"m.onNotify = 5; typeof m.onNotify", "undefined"},
        {"m.deviceID + ',' + m.length + ',' + m.canPlay", "0,0,false"},
        {"m.error", "true"},  // the status query above had no device
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

TEST_F(MciTest, ErrorsAUserMeetsAreValuesNotScriptErrors) {
    Run("var m = new MCI(); m.fileName = " + Quoted(PathOf("missing.wav")) + "; m.command = 'open';");
    EXPECT_EQ(Run("m.error"), "true");
    char expected[128] = {};
    EXPECT_EQ(Run("m.deviceID"), "0");
    const std::string message = Run("m.errorMsg");
    EXPECT_FALSE(message.empty());

    // Sending the same bad string to MCI directly fetches the system's own text, so the comparison
    // holds in whatever language it is.
    const MCIERROR code = mciSendStringA("play nothing", nullptr, 0, nullptr);
    ASSERT_NE(code, 0u);
    ASSERT_TRUE(mciGetErrorStringA(code, expected, sizeof expected));
    EXPECT_EQ(Run("MCI.sendCmdString('play nothing')"), expected);
    EXPECT_EQ(Run("typeof MCI.sendCmdString(5)"), "undefined");
}

TEST_F(MciTest, OpensAWaveFileAndAnswersAsMciDoes) {
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 1000, 440);
    Run("var a = new MCI(); a.fileName = " + Quoted(wav) + "; a.command = 'OPEN';"
        "var b = new MCI(); b.fileName = a.fileName; b.command = 'open';");
    EXPECT_EQ(Run("a.error + ',' + b.error"), "false,false") << Run("a.errorMsg");
    EXPECT_EQ(Run("a.alias + ',' + b.alias"), "_Lumox_MCI_0,_Lumox_MCI_1");
    EXPECT_EQ(Run("a.deviceID > 0 && a.deviceID != b.deviceID"), "true");
    EXPECT_EQ(Run("a.length"), "1000");
    EXPECT_EQ(Run("a.mode"), "525");  // stopped
    EXPECT_EQ(Run("a.timeFormat = 8; a.length"), "16000");  // bytes
    EXPECT_EQ(Run("a.timeFormat"), "8");
    EXPECT_EQ(Run("a.canPlay + ',' + a.canStep"), "true,false");
    // Anything but a command leaves the last error as it was.
    EXPECT_EQ(Run("a.command = 'eject'; var e = a.errorMsg; a.command = 'dance'; a.error && a.errorMsg == e"), "true");
    // The open left the end position at -1, which seek passes on and the device refuses. The
    // failed move leaves from at 100, while the successful one below resets it to -1.
    EXPECT_EQ(Run("a.from = 100; a.command = 'seek'; a.from"), "100");  // seek to -1 fails
    EXPECT_EQ(Run("a.to = 500; a.command = 'seek'; a.error + ',' + a.from + ',' + a.position"), "false,-1,500");
    EXPECT_EQ(Run("a.command = 'close'; a.deviceID + ',' + a.error"), "0,false");
    // Two aliases were made before, so a new one would end in 2; open() keeps an alias that is
    // already set.
    EXPECT_EQ(Run("a.command = 'open'; a.alias"), "_Lumox_MCI_0");  // kept once made
}

TEST_F(MciTest, PlayingNotifiesTheHandlerWithThePlayerAsThis) {
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 300, 440);
    Run("var codes = ''; var m = new MCI(); m.notify = true;"
        "m.onNotify = function (code) { codes += (this === m ? '' : 'other ') + code + ','; };"
        "m.fileName = " + Quoted(wav) + "; m.command = 'open';");
    ASSERT_EQ(Run("m.error"), "false") << Run("m.errorMsg");
    ASSERT_TRUE(PumpUntil([&] { return !Global("codes").empty(); }));
    // Keeps dispatching for 300 ms more with a condition that never holds, so that a second
    // notification would be caught; the false result is expected.
    PumpUntil([] { return false; }, 300);
    // One notification for the open: the player's own video question sends none.
    EXPECT_EQ(Global("codes"), "1,");
    Run("codes = ''; m.command = 'PLAY';");
    EXPECT_EQ(Run("m.error"), "false");
    // Played to its end (1), or failed on a prefix without a sound device (8).
    ASSERT_TRUE(PumpUntil([&] { return Global("codes").find_first_of("18") != std::string::npos; }));
    EXPECT_TRUE(Global("codes") == "1," || Global("codes") == "8,") << Global("codes");
    EXPECT_GT(host->eventsRun(), 1);
}

TEST_F(MciTest, PauseResumeAndAStopThatAbortsThePlay) {
    const std::string wav = PathOf("long.wav");
    // Three seconds leave room for the commands below, so the tone doesn't reach its end before
    // the stop.
    WriteTone(wav, 3000, 440);
    // Notify is still false here, so these commands add nothing to codes. That matters for reading
    // the mode too: a status request sent with notify set asks for a notification of its own. 526
    // is playing and 529 paused.
    Run("var codes = ''; var m = new MCI(); m.fileName = " + Quoted(wav) + "; m.command = 'open';"
        "m.onNotify = function (code) { codes += code + ','; };"
        "m.command = 'play'; var playing = m.mode; m.command = 'pause'; var paused = m.mode;"
        "m.command = 'resume'; var resumed = m.mode; m.command = 'stop';");
    EXPECT_EQ(Global("playing") + "," + Global("paused") + "," + Global("resumed"), "526,529,526");
    // With notify set: the play aborted by the stop (4), the stop done (1).
    Run("m.notify = true; m.command = 'play'; m.command = 'stop';");
    ASSERT_TRUE(PumpUntil([&] { return Global("codes").size() >= 4; }));
    EXPECT_EQ(Global("codes"), "4,1,");
}

TEST_F(MciTest, RecordingSavedWithSaveOpensAgain) {
    const std::string saved = PathOf("take.wav");
    Run("var r = new MCI(); r.deviceType = 'waveaudio'; r.fileName = ''; r.command = 'open';");
    ASSERT_EQ(Run("r.error"), "false") << Run("r.errorMsg");
    // With wait set the record command returns only after the recording has reached 500 ms. The
    // end must be set after the open, which resets it to -1.
    Run("r.wait = true; r.to = 500; r.command = 'record';");
    if (Run("r.error") != "false") GTEST_SKIP() << "no recording device: " << Run("r.errorMsg");
    Run("r.fileName = " + Quoted(saved) + "; r.command = 'save';");
    EXPECT_EQ(Run("r.error"), "false") << Run("r.errorMsg");
    Run("var p = new MCI(); p.fileName = " + Quoted(saved) + "; p.command = 'open';");
    EXPECT_EQ(Run("p.error + ',' + (p.length > 0)"), "false,true") << Run("p.errorMsg");
}

TEST_F(MciTest, ThePlaybackWindowIsAHiddenChildOfTheMainView) {
    Run("var m = new MCI(); var n = MCI();");
    EXPECT_EQ(PlaybackWindowsUnder(view()), 2);
    HWND window = FindWindowExA(view(), nullptr, "Kavrel_Playback_Window", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    // Without a Window class in this build the window is not offered as an object.
    EXPECT_EQ(Run("typeof m.playerWindow"), "undefined");
    Run("delete m; delete n;");
    EXPECT_EQ(PlaybackWindowsUnder(view()), 0);
}

TEST_F(MciTest, AMovieShowsInThePlaybackWindowAtItsPlace) {
    const std::string movie = PathOf("movie.avi");
    WriteMovie(movie, 5);
    // Left and top are set before the open because showVideo() reads them while opening. Width and
    // height stay 0, so the source's size is used.
    Run("var v = new MCI(); v.left = 10; v.top = 20; v.fileName = " + Quoted(movie) + "; v.command = 'open';");
    ASSERT_EQ(Run("v.error"), "false") << Run("v.errorMsg");
    EXPECT_EQ(Run("v.canStep + ',' + v.width + 'x' + v.height"), "true,0x0");  // the fields stay as set
    HWND window = FindWindowExA(view(), nullptr, "Kavrel_Playback_Window", nullptr);
    ASSERT_NE(window, nullptr);
    // The style bit shows the window's own state, whereas IsWindowVisible is also false when a
    // parent is hidden.
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
    RECT placed;
    GetWindowRect(window, &placed);
    // GetWindowRect answers in screen coordinates; mapped as two points, the rectangle becomes
    // relative to the view, like left and top.
    MapWindowPoints(nullptr, view(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 64);  // the source's size, from "where"
    EXPECT_EQ(placed.bottom - placed.top, 48);
    EXPECT_EQ(Run("v.command = 'where'; v.width + 'x' + v.height"), "64x48");
    // The movie's position counts frames, so a step of two from the start gives 2 and not 200 ms.
    EXPECT_EQ(Run("v.frames = 2; v.command = 'step'; v.error + ',' + v.position"), "false,2");
    EXPECT_EQ(Run("v.command = 'update'; v.error"), "false");
    EXPECT_EQ(Run("v.command = 'close'; v.deviceID"), "0");
    // Closing hides the window without destroying it, so the handle is still valid here.
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(MciTest, TheEngineEndTakesEveryPlaybackWindow) {
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 300, 440);
    // The last MCI() leaves a player that no variable holds; it counts as the second window, and
    // the engine's end must take it as well.
    Run("var kept = new MCI(); kept.notify = true; kept.onNotify = function (code) { trace(code); };"
        "kept.fileName = " + Quoted(wav) + "; kept.command = 'open'; kept.command = 'play'; MCI();");
    EXPECT_EQ(PlaybackWindowsUnder(view()), 2);
    DestroyContext(context);
    context = nullptr;
    EXPECT_EQ(PlaybackWindowsUnder(view()), 0);
    // The notifications posted for the ended engine find no window.
    MSG message;
    // Forty rounds of 10 ms outlast the 300 ms tone, so a late notification would still arrive
    // within this loop.
    for (int i = 0; i < 40; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    EXPECT_EQ(host->eventsRun(), 0);
}

TEST_F(MciTest, AHandlerThatDeletesItsPlayerEndsItCleanly) {
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 300, 440);
    // The open's notification runs the handler, which destroys the player while it is busy: the
    // device closes at once, but the player must last through the statements that still use this.
    Run("var calls = 0; var m = new MCI(); m.notify = true;"
        "m.onNotify = function (code) { calls++; delete m; this.command = 'play'; trace('after ', this.mode); };"
        "m.fileName = " + Quoted(wav) + "; m.command = 'open'; m.command = 'play';");
    EXPECT_EQ(PlaybackWindowsUnder(view()), 1);
    ASSERT_TRUE(PumpUntil([&] { return Global("calls") != "0"; }));
    // The window goes when the busy call ends, inside the same dispatch, so it is already gone
    // when the wait returns.
    EXPECT_EQ(PlaybackWindowsUnder(view()), 0);
    // The play's notification, posted before, reaches no one.
    MSG message;
    for (int i = 0; i < 40; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    EXPECT_EQ(Global("calls"), "1");
    EXPECT_EQ(Run("typeof m"), "undefined");
}

TEST_F(MciTest, AHandlerThatClosesAndCollectsItsPlayer) {
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 300, 440);
    // Here the handler only drops the last reference; the player doesn't keep its own object
    // alive, so the Collect below can end it.
    Run("var calls = 0; var m = new MCI(); m.notify = true;"
        "m.onNotify = function (code) { calls++; this.command = 'close'; m = null; };"
        "m.fileName = " + Quoted(wav) + "; m.command = 'open';");
    ASSERT_TRUE(PumpUntil([&] { return Global("calls") != "0"; }));
    Collect(*engine);
    EXPECT_EQ(PlaybackWindowsUnder(view()), 0);
}

// Without a player host (the lumox tool): no playback window, audio still opens.
class MciWithoutHostTest : public HostClassTest {};

TEST_F(MciWithoutHostTest, AudioWorksWithoutAPlaybackWindow) {
    // The test only means something without a host, so it stops here if one is set.
    ASSERT_EQ(CurrentPlayerHost(), nullptr);
    const std::string wav = PathOf("tone.wav");
    WriteTone(wav, 500, 440);
    std::string path;
    for (char ch : wav) path += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    // With no window the callback handle is null, and the open must succeed even with notify set.
    // playerWindow is null here, while under a host it is undefined.
    const testing::ScriptOutcome outcome =
        RunScript("var m = new MCI(); m.fileName = '" + path + "'; m.notify = true; m.command = 'open';"
                  "m.error + ',' + m.length + ',' + (m.playerWindow === null) + ',' + (m.getDevices().length > 0)");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "false,500,true,true");
    const testing::ScriptOutcome devices = RunScript(
        "var d = MCI.getDevices(), found = ''; for (var i = 0; i < d.length; i++) if (d[i] == 'waveaudio') found = d[i]; found");
    EXPECT_EQ(devices.last, "waveaudio") << devices.error;
}

} // namespace
} // namespace lumox
