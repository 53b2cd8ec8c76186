// Shell.run against the GUI helper on the display, under Wine. The test binds a Window class of
// its own that gives the handle it is made with, so the window run finds is compared with the
// frame the helper records.
#include "engine/binding/class_binding.h"
#include "hostlib/system/shell_helpers.h"
#include "hostlib/testing/host_class_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace lumox::testing {
namespace {

const std::string kGuiChild = WinePath(LUMOX_SHELL_GUI_CHILD);
const std::string kConsoleChild = WinePath(LUMOX_SHELL_CONSOLE_CHILD);

// new Window(handle) gives the handle back.
void ConstructWindow(Engine&, NativeClass*, Value* args, Value& result) {
    // Slot 0 of `args` is not a script argument, so the handle that run passes to the constructor
    // is at index 1. Without one the result is null, not an integer.
    const Value* handle = ArgumentAt(args, 1);
    result = handle != nullptr ? *handle : Value::Null();
}
// The class has no members and wraps no instance: what construction yields is the bare handle
// value. That is why the tests can expect an integer tag from run and compare it with a recorded
// HWND.
constexpr ClassDefinition kHandleWindow{
    .name = "Window",
    .text = "[object Window]",
    .members = {},
    .use = ClassObjectUse::Constructor,
    .construct = ConstructWindow,
};

// Closes the helper's frame and waits for the helper to end.
void CloseAndWait(HWND frame) {
    // The process id is read and the process opened while the frame still exists. After WM_CLOSE
    // the window and its process may be gone, and there would be nothing left to wait on.
    DWORD process = 0;
    GetWindowThreadProcessId(frame, &process);
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    // If the process could not be opened, the close is still posted but nothing waits for the end.
    if (handle != nullptr) {
        WaitForSingleObject(handle, 10000);
        CloseHandle(handle);
    }
}

class ShellRun : public HostClassTest {
protected:
    // On a fresh display the first GUI program is reported idle before its window exists: a
    // helper runs once before any test looks for a window.
    static void SetUpTestSuite() {
        STARTUPINFOA info{};
        info.cb = sizeof info;
        PROCESS_INFORMATION started{};
        // CreateProcessA takes the command line as a non-const pointer, so the constant is copied
        // into a string of its own.
        std::string line = kGuiChild;
        // A helper that does not start only ends the warm-up early; the tests still run and report
        // the failure themselves.
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info, &started)) return;
        WaitForInputIdle(started.hProcess, 10000);
        // The idle wait may return before the frame exists, so the frame is polled for by class
        // and title: 100 tries, 100 ms apart, about ten seconds at most.
        for (int i = 0; i < 100; ++i) {
            HWND frame = FindWindowA("ShellTestFrame", "Shell test frame");
            if (frame != nullptr) {
                PostMessageA(frame, WM_CLOSE, 0, 0);
                break;
            }
            Sleep(100);
        }
        // The helper should be gone before the first test starts, so that its frame is not still
        // on the display beside the one a test opens.
        WaitForSingleObject(started.hProcess, 10000);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }

    void SetUp() override {
        // `engine` belongs to the base fixture, so the base set-up runs before the class is bound
        // to it.
        HostClassTest::SetUp();
        BindClass(*engine, kHandleWindow);
    }

    // The frame handle the helper recorded in `record`.
    HWND RecordedFrame(const std::string& record) {
        if (!WaitForFile(record, 10000)) return nullptr;
        // The file can exist before its text has been written; the pause gives the helper time to
        // finish.
        Sleep(100);
        // The record is the handle in decimal. A 32-bit strtoul is enough even in a 64-bit
        // process, since window handles carry 32 significant bits. Empty or non-numeric text gives
        // 0, a null handle, which the callers' ASSERT_NE catches.
        return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(ReadFileText(record).c_str(), nullptr, 10)));
    }

    // Calls Shell.run with the argument layout native methods expect: a filler in slot 0, the real
    // arguments from index 1. The count includes the filler, so a command line alone makes 2
    // cells. The return value is checked here and the method's result is taken from `lastResult`.
    Value CallArgs(const std::vector<Value>& args) {
        std::vector<Value> cells{Value::Integer(0)};
        cells.insert(cells.end(), args.begin(), args.end());
        EXPECT_EQ(CallMethod(*engine, Global("Shell"), "run", static_cast<std::uint32_t>(cells.size()), cells.data()), 1);
        return engine->lastResult;
    }
};

TEST_F(ShellRun, GivesTheFirstFrameWindowPlacedAsAsked) {
    // One run of the helper: `options` goes to its command line, `placement` follows the command
    // line as run's further arguments, in the order show command, left, top, width, height.
    struct Case {
        const char* what;
        std::string options;
        std::vector<Value> placement;
        bool maximized;
        RECT rect;  // {0,0,0,0}: not checked
        bool notAt100x120;
    };
    // A RECT holds edges, not a size: left 100 plus width 300 gives right 400, and top 120 plus
    // height 200 gives bottom 320.
    const std::vector<Case> cases{
        {"show 3 maximizes, past a popup made first", "--popup-first", {Value::Integer(3)}, true, {}, false},
        {"position and size reach a CW_USEDEFAULT window", "",
         {Value::Integer(1), Value::Integer(100), Value::Integer(120), Value::Integer(300), Value::Integer(200)}, false,
         {100, 120, 400, 320}, false},
        {"a double position is skipped", "",
         {Value::Integer(1), Value::Number(100.5), Value::Integer(120), Value::Integer(300), Value::Integer(200)}, false,
         {}, true},
        {"a window made after two seconds", "--delay-ms 2000", {}, false, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case records into its own file; with a shared one, WaitForFile would return at once
        // on the record of the case before.
        const std::string record = PathOf("record" + std::to_string(n++) + ".txt");
        std::vector<Value> args{Str(kGuiChild + " --record " + record + " " + c.options)};
        args.insert(args.end(), c.placement.begin(), c.placement.end());
        const Value result = CallArgs(args);
        const HWND recorded = RecordedFrame(record);
        ASSERT_NE(recorded, nullptr) << c.what;
        ASSERT_EQ(result.tag, TAG_INTEGER) << c.what;
        const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(result.as.integer));
        EXPECT_EQ(window, recorded) << c.what;
        EXPECT_EQ(IsZoomed(window) != FALSE, c.maximized) << c.what;
        RECT rect{};
        GetWindowRect(window, &rect);
        // `right` is 0 only in the cases that leave the rectangle unchecked, so it serves as the
        // switch.
        if (c.rect.right != 0) {
            EXPECT_EQ(rect.left, c.rect.left) << c.what;
            EXPECT_EQ(rect.top, c.rect.top) << c.what;
            EXPECT_EQ(rect.right - rect.left, 300) << c.what;
            EXPECT_EQ(rect.bottom - rect.top, 200) << c.what;
        }
        // With 100.5 as the left edge the position must not be taken, yet the width of 300 still
        // applies: one unusable argument does not discard the ones after it.
        if (c.notAt100x120) {
            EXPECT_FALSE(rect.left == 100 && rect.top == 120) << c.what;
            EXPECT_EQ(rect.right - rect.left, 300) << c.what;
        }
        CloseAndWait(recorded);
    }
}

// From script text, the Window construction nests inside the running script.
TEST_F(ShellRun, AScriptGetsTheWindowAndGoesOn) {
    const std::string record = PathOf("record.txt");
    // The path has backslashes, which a script literal would treat as escapes. Handing it over as
    // a global avoids quoting it.
    Global("commandLine") = Str(kGuiChild + " --record " + record);
    // The joined text checks two things at once: run gave a number, and the statements after the
    // call still ran once the nested construction was over.
    const ScriptOutcome outcome = RunScript("var w = Shell.run(commandLine, 1); var after = 'went on'; [typeof w, after].join()");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, "number,went on");
    const HWND recorded = RecordedFrame(record);
    ASSERT_NE(recorded, nullptr);
    const Value w = Global("w");
    ASSERT_EQ(w.tag, TAG_INTEGER);
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(w.as.integer)), recorded);
    CloseAndWait(recorded);
}

TEST_F(ShellRun, GivesNullForAConsoleProgramAndAMissingOne) {
    // Both calls give null, so only the error buffer tells them apart: it stays empty for a
    // program that ran without a window and holds a message for one that was not found.
    EXPECT_EQ(CallArgs({Str(kConsoleChild + " order")}).tag, TAG_NULL);
    EXPECT_STREQ(engine->errorBuffer, "");
    EXPECT_EQ(CallArgs({Str(PathOf("missing.exe"))}).tag, TAG_NULL);
    EXPECT_STREQ(engine->errorBuffer, "File not found.\r\n");
}

TEST_F(ShellRun, SettingChangeReachesAnotherProcesssWindow) {
    const std::string record = PathOf("record.txt"), settings = PathOf("settings.txt");
    const Value frame = CallArgs({Str(kGuiChild + " --record " + record + " --settings " + settings)});
    const HWND recorded = RecordedFrame(record);
    ASSERT_NE(recorded, nullptr);
    // Lets any settings message from start-up be recorded before the file is deleted. The file's
    // return after that can then be put down to the call below.
    Sleep(300);
    DeleteFileA(settings.c_str());  // a change the display made on its own at start-up
    EXPECT_EQ(Call("Shell", "settingChange").tag, TAG_UNDEFINED);
    EXPECT_TRUE(WaitForFile(settings, 5000));
    CloseAndWait(recorded);
    EXPECT_EQ(frame.tag, TAG_INTEGER);
}

} // namespace
} // namespace lumox::testing
