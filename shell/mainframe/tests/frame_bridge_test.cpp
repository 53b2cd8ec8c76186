// The bridge inside the main frame under Wine with the stand-in control: the close deferred
// while a script runs (and a script that pumps messages, also one run as a host class's handler
// through the player host), "fullscreen", WM_COPYDATA calls from another program's channel, and
// "exec" of a program found nowhere.
#include "engine/binding/native_class.h"
#include "engine/compiler/compiler.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/test_engine.h"
#include "framework/app/win_app.h"
#include "framework/tests/test_support.h"
#include "shell/app/script_engine_setup.h"
#include "shell/mainframe/ansi_text.h"
#include "shell/mainframe/frame_player_host.h"
#include "shell/mainframe/main_frame.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace lumox::mainframe {
namespace {

std::string blueMovie() { return ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_BLUE")); }
// Its movie function "boxer" shows a message box inside CallFunction.
std::string modalMovie() { return ansiFromWide(test::fileFromEnvironment("LUMOX_TEST_MOVIE_MODAL")); }

class FrameBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::setUpScriptEngine();
        ASSERT_TRUE(app_.enableControlContainer());
        settings.caption = "Bridge";
        settings.borderStyle = 0x100;
        settings.borderIcons = 0x111;
        FrameContext context;
        context.settings = &settings;
        context.temporaryFolder = ansiFromWide(test::makeTempFolder(L"bridge")) + "\\";
        context.additionalFile = [](std::string_view) { return std::string(); };
        context.resources = GetModuleHandleW(nullptr);
        context.createContext = [] { return CreateContext(); };
        context.moduleResource = [this](std::string_view name) -> const std::vector<std::uint8_t>* {
            auto found = modules.find(std::string(name));
            return found == modules.end() ? nullptr : &found->second;
        };
        context.traceSink = [this]() -> TraceSink* { return &trace; };
        frame_ = std::make_unique<CMainFrame>(std::move(context));
        ASSERT_TRUE(frame_->createMainFrame(nullptr));
        app_.setMainWindow(frame_.get());
        ASSERT_TRUE(frame_->loadMovie(blueMovie()));
        frame_->applyStyles(settings);
        frame_->applySizeAndPosition(settings, blueMovie());
        frame_->applyShape(settings);
        test::pumpFor(100);
    }
    void TearDown() override {
        InstallPlayerHost(nullptr);
        frame_.reset();
        test::pumpFor(20);
    }

    // Each char is widened by itself, so the script text must be plain ASCII.
    void Eval(const char* text) { frame_->bridge().dispatchCommand(u"Lumox_Eval", std::u16string(text, text + std::strlen(text))); }

    // Binds the global `pump`: a native that lets messages through for 300 ms, as a script
    // showing a dialog does, and records whether the frame still existed afterwards.
    void BindPump() {
        Bind("pump", [](Engine&, NativeClass* c, void*, Value& result, Value*) {
            auto* self = static_cast<FrameBridgeTest*>(c->userData);
            test::pumpFor(300);
            self->frameAliveInScript = IsWindow(self->frameWindow) != FALSE;
            self->pendingInScript = self->frame_->closePending;
            result = Value::Integer(1);
        });
    }
    // Binds the global `quitNow`: the movie's Lumox_Quit, as a script reaches it.
    void BindQuitNow() {
        Bind("quitNow", [](Engine&, NativeClass* c, void*, Value& result, Value*) {
            static_cast<FrameBridgeTest*>(c->userData)->frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
            result = Value::Undefined();
        });
    }
    // The global `name` as a native with this test as its data.
    void Bind(const char* name, NativeCall call) {
        Engine& engine = *frame_->bridge().context()->engine;
        NativeClass* cls = NewClass(engine);
        cls->userData = this;
        cls->call = call;
        Value callable;
        WrapInstance(engine, callable, cls, nullptr);
        engine.globals.cells[Intern(engine, name)] = callable;
    }
    // A host class's call of the global function `name`, through the installed player host.
    EventOutcome RunHandler(const char* name) {
        Engine& engine = *frame_->bridge().context()->engine;
        return RunPlayerEvent(engine, [&engine, name] {
            const Value cells[1] = {Value::Integer(0)};
            return CallByName(engine, name, 1, cells);
        });
    }

    framework::WinApp app_;
    test::StandinLog log_;
    package::SettingsRecord settings;
    lumox::testing::RecordingSink trace;
    std::map<std::string, std::vector<std::uint8_t>> modules;
    std::unique_ptr<CMainFrame> frame_;
    HWND frameWindow = nullptr;
    bool frameAliveInScript = false;
    bool pendingInScript = false;
    // A timer's handler "onTick", with a close request posted just before; what the handler left
    // in `ticks` is read before the call is over (the engine may end with it).
    std::optional<EventOutcome> timerOutcome;
    std::int64_t ticksAtTheEnd = -1;
    static FrameBridgeTest* timerTest;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        FrameBridgeTest& test = *timerTest;
        PostMessageW(test.frameWindow, WM_CLOSE, 0, 0);
        Engine& engine = *test.frame_->bridge().context()->engine;
        test.timerOutcome = RunPlayerEvent(engine, [&] {
            const Value cells[1] = {Value::Integer(0)};
            const int ran = CallByName(engine, "onTick", 1, cells);
            test.ticksAtTheEnd = engine.globals.cells[Intern(engine, "ticks")].as.integer;
            return ran;
        });
    }
};

FrameBridgeTest* FrameBridgeTest::timerTest = nullptr;

TEST_F(FrameBridgeTest, CloseWaitsForTheRunningScriptThenQuits) {
    Eval("var before = 1;");
    ASSERT_NE(frame_->bridge().context(), nullptr);
    BindPump();
    frameWindow = frame_->handle();
    // Posted rather than sent: the message waits in the queue until pump() dispatches it inside
    // the running script.
    PostMessageW(frameWindow, WM_CLOSE, 0, 0);
    Eval("pump(); after = 2;");
    EXPECT_TRUE(frameAliveInScript);
    EXPECT_TRUE(pendingInScript);
    ASSERT_NE(frame_->bridge().context(), nullptr);
    // The retry after the script has returned closes the frame and ends the context.
    test::pumpFor(300);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_EQ(frame_->bridge().context(), nullptr);
    EXPECT_FALSE(frame_->closePending);
}

TEST_F(FrameBridgeTest, CloseWaitsForAHandlerThatATimerRunsThroughThePlayerHost) {
    FramePlayerHost host(*frame_, "unused\\");
    InstallPlayerHost(&host);
    Eval("var ticks = 0; function onTick() { pump(); ticks = ticks + 1; }");
    ASSERT_NE(frame_->bridge().context(), nullptr);
    BindPump();
    frameWindow = frame_->handle();
    // As a host class's timer does: the close request arrives while its handler runs.
    timerTest = this;
    ASSERT_NE(SetTimer(nullptr, 0, 10, &FrameBridgeTest::OnTimer), 0u);
    for (int i = 0; i < 100 && !timerOutcome; ++i) test::pumpFor(10);
    // The handler ran to its end on a live engine, with the frame still there and the close
    // pending; a retry once it is over closes the frame and ends the context.
    ASSERT_EQ(timerOutcome, EventOutcome::Ran);
    EXPECT_EQ(ticksAtTheEnd, 1);
    EXPECT_TRUE(frameAliveInScript);
    EXPECT_TRUE(pendingInScript);
    test::pumpFor(300);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_EQ(frame_->bridge().context(), nullptr);
}

TEST_F(FrameBridgeTest, AHandlersQuitEndsTheContextOnceItReturnsAndItsErrorGoesToTheTrace) {
    FramePlayerHost host(*frame_, "unused\\");
    InstallPlayerHost(&host);
    Eval("function quits() { quitNow(); after = 'quit'; } function fails() { throw 'the handler failed'; }");
    BindQuitNow();
    trace.texts.clear();
    EXPECT_EQ(RunHandler("fails"), EventOutcome::Failed);
    // An uncaught throw's message, as a module's goes.
    EXPECT_EQ(trace.texts, std::vector<std::string>{"the handler failed"});
    ASSERT_NE(frame_->bridge().context(), nullptr);

    // The quit is carried out after the handler's last statement, which still ran.
    Engine& engine = *frame_->bridge().context()->engine;
    std::string afterQuit;
    EXPECT_EQ(RunPlayerEvent(engine, [&] {
                  const Value cells[1] = {Value::Integer(0)};
                  const int ran = CallByName(engine, "quits", 1, cells);
                  afterQuit = StringToAnsi(engine.globals.cells[Intern(engine, "after")]);
                  return ran;
              }),
              EventOutcome::EngineEnded);
    EXPECT_EQ(afterQuit, "quit");
    EXPECT_EQ(frame_->bridge().context(), nullptr);
    EXPECT_TRUE(IsWindow(frame_->handle()));
}

// The script is blocked in the movie's message box when the close arrives. The box must end first,
// the script must then run to its last statement, and only after that may the window go.
TEST_F(FrameBridgeTest, CloseDuringAMovieMessageBoxEndsTheBoxThenTheScriptThenThePlayer) {
    ASSERT_TRUE(frame_->loadMovie(modalMovie()));
    test::pumpFor(200);
    Eval("var stage = 'before';");
    frame_->bridge().registerMovieFunction(u"boxer");
    HWND window = frame_->handle();
    // As the taskbar's Close does, from outside while the box is up.
    std::thread closer([window] {
        // The delay gives Eval below time to bring up the box; the main thread is blocked there,
        // so the close has to come from a second thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    Eval("boxer(); stage = 'after';");
    closer.join();
    ASSERT_NE(frame_->bridge().context(), nullptr);
    Engine& engine = *frame_->bridge().context()->engine;
    // The value 'after' proves that the script went on past boxer() and was not cut off by the
    // close.
    EXPECT_EQ(StringToAnsi(engine.globals.cells[Intern(engine, "stage")]), "after");
    EXPECT_TRUE(log_.contains(L"ModalClosed\tClose me"));
    EXPECT_TRUE(IsWindow(window));
    test::pumpFor(300);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(frame_->bridge().context(), nullptr);
}

TEST_F(FrameBridgeTest, TheStartupModuleEndsTheRunOnlyWithFalse) {
    EXPECT_TRUE(frame_->runStartupModule());  // no module: nothing changes
    EXPECT_EQ(frame_->bridge().context(), nullptr);
    // The last expression is the module's result. The number 0 lets the run go on, so only the
    // boolean false ends it, not every falsy value.
    for (const auto& [source, goesOn] : std::vector<std::pair<std::string, bool>>{
             {"started = 1; true;", true}, {"started = 1; 0;", true}, {"started = 1; false;", false}}) {
        modules["Initialize"] = compiler::Compile(source, "Initialize", 0).module;
        EXPECT_EQ(frame_->runStartupModule(), goesOn) << source;
        ASSERT_NE(frame_->bridge().context(), nullptr);
        frame_->bridge().dispatchCommand(u"Lumox_Quit", u"");
    }
}

TEST_F(FrameBridgeTest, FullscreenCoversTheScreenAndBack) {
    frame_->bridge().dispatchCommand(u"fullscreen", u"true");
    // The X server takes its time under load: wait (bounded) for the new size to be in place.
    RECT window{};
    for (int waited = 0; waited < 3000; waited += 50) {
        test::pumpFor(50);
        GetWindowRect(frame_->handle(), &window);
        if (window.right - window.left == GetSystemMetrics(SM_CXSCREEN)) break;
    }
    EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(GetWindowLongW(frame_->handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(settings.windowSize, 1u);

    frame_->bridge().dispatchCommand(u"FULLSCREEN", u"false");
    for (int waited = 0; waited < 3000 && !(GetWindowLongW(frame_->handle(), GWL_STYLE) & WS_THICKFRAME); waited += 50)
        test::pumpFor(50);
    EXPECT_TRUE(GetWindowLongW(frame_->handle(), GWL_STYLE) & WS_THICKFRAME);
    EXPECT_EQ(settings.borderStyle, 0x100u);
    const auto before = settings;
    frame_->bridge().dispatchCommand(u"fullscreen", u"other");
    EXPECT_EQ(settings.windowSize, before.windowSize);
    EXPECT_EQ(settings.borderStyle, before.borderStyle);
}

TEST_F(FrameBridgeTest, CallsFromOtherProgramsThroughTheChannel) {
    const char* channelName = "LumoxBridgeTestChannel";
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, channelName);
    ASSERT_NE(mapping, nullptr);
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 65536));
    ASSERT_NE(view, nullptr);
    auto send = [&](const std::string& block) {
        COPYDATASTRUCT data{0, static_cast<DWORD>(block.size()), const_cast<char*>(block.data())};
        return SendMessageW(frame_->handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    // A block is the channel name, the function name and the arguments, each ended by a zero, with
    // one more zero at the end. The length 10 is given because the text contains zeros, and "2" is
    // a separate literal so that \0 does not swallow it as an octal digit.
    const std::string addBlock = std::string(channelName) + std::string("\0add\0" "2\0" "3\0\0", 10);
    EXPECT_EQ(send(addBlock), 0);  // no context yet
    Eval("function add(a, b) { return parseInt(a) + parseInt(b); } function big() { var s = 'x'; "
         "while (s.length < 70000) s += s; return s; }");
    EXPECT_EQ(send(addBlock), 1);
    // The reply text starts four bytes into the mapping.
    EXPECT_STREQ(view + 4, "5");
    // Doubling from 1 passes 65536, still below 70000, and stops at 131072 characters, more than
    // the 65536-byte mapping can hold. The call then gives 0 and an empty reply.
    EXPECT_EQ(send(std::string(channelName) + std::string("\0big\0\0", 6)), 0);
    EXPECT_STREQ(view + 4, "");
    // The seventh byte is the literal's own terminator: it ends the argument "2", but the extra
    // zero that closes the block is absent.
    EXPECT_EQ(send(std::string(channelName) + std::string("\0add\0" "2", 7)), -1);  // unterminated
    EXPECT_EQ(send(std::string("\0", 1)), -1);
    COPYDATASTRUCT empty{0, 0, nullptr};
    EXPECT_EQ(SendMessageW(frame_->handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), -1);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

// The warning arrives through the trace sink given to the frame in SetUp, so the last recorded
// text must name the program.
TEST_F(FrameBridgeTest, ExecOfAProgramFoundNowhereStartsNothingAndWarns) {
    frame_->bridge().dispatchCommand(u"exec", u"no-such-program-anywhere.exe one two");
    ASSERT_FALSE(trace.texts.empty());
    EXPECT_NE(trace.texts.back().find("no-such-program-anywhere.exe"), std::string::npos);
}

} // namespace
} // namespace lumox::mainframe
