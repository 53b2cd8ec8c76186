// The stand-in control under Wine: created by class id and from a copy of its file, every
// property stored and read back, the log, the scenario driving FSCommand and FlashCall, the
// failure switches, and the background painted on screen and drawn into a bitmap.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "standin/ocx/identifiers.h"
#include "standin/ocx/member_table.h"
#include "standin/ocx/tests/dispatch_calls.h"
#include "standin/ocx/tests/recording_sink.h"
#include "standin/ocx/tests/test_site.h"
#include "standin/ocx/text.h"

namespace lumox::standin::test {
namespace {

// Puts the main thread into a single-threaded apartment before the first test, which is what an
// apartment-threaded in-process control needs to be created without a proxy. A failure here is
// fatal, since the tests below cannot run without OLE.
class OleEnvironment : public ::testing::Environment {
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so it is not deleted here.
const auto* const kOle = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

// A build path as Wine sees it.
std::wstring WinePath(const char* unixPath) {
    // Wine maps drive Z: to the Unix root by default, so "/build/a.ocx" becomes "Z:\build\a.ocx".
    // The path must be absolute for this to work.
    std::wstring path = L"Z:" + WideFromUtf8(unixPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// Gives a path the form it has in the log, where a backslash is doubled: "Z:\a" becomes "Z:\\a".
// Working on single UTF-8 bytes cannot split a character, because the bytes of a multi-byte
// character are 0x80 or higher and so never equal a backslash.
std::string Escaped(const std::wstring& path) {
    std::string out;
    for (char c : Utf8FromWide(path))
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// Dispatches this thread's messages for about the given time. The control's timer and paint
// messages are handled here, so a test that stops pumping also stops the timeline. A handler that
// runs long inside DispatchMessageW can stretch the wait.
void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG msg;
    // The unsigned difference stays right when GetTickCount wraps: from 0xFFFFFFFE to 3 it is 5.
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Gives up the processor between rounds instead of spinning on an empty queue.
        Sleep(2);
    }
}

// Pumps in slices of 5 ms until the condition holds. The condition is tested before the first
// slice and before the time limit, so one that is already true returns without dispatching
// anything, and one that turns true in the last slice still counts.
template <typename Done>
bool PumpUntil(Done done, DWORD milliseconds = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Pump(5);
    }
    return true;
}

// Each test writes its own log; the switches are cleared between tests.
class StandinControl : public ::testing::Test {
protected:
    // Must run before the control is created, since creation already writes a log line. The file
    // is named after the test, for example standin-FailureSwitches.log, and a leftover from an
    // aborted run is deleted so that counting starts at zero. The version switch is cleared here
    // because TearDown leaves it as the test set it.
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        logPath_ = std::wstring(folder) + L"standin-" + WideFromUtf8(info->name()) + L".log";
        DeleteFileW(logPath_.c_str());
        SetEnvironmentVariableW(L"LUMOX_STANDIN_LOG", logPath_.c_str());
        SetEnvironmentVariableW(L"LUMOX_STANDIN_FAIL", nullptr);
        SetEnvironmentVariableW(L"LUMOX_STANDIN_VERSION", nullptr);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"LUMOX_STANDIN_LOG", nullptr);
        SetEnvironmentVariableW(L"LUMOX_STANDIN_FAIL", nullptr);
        DeleteFileW(logPath_.c_str());
    }

    // Reads the whole file again on each call and gives an empty list when it does not exist yet.
    // Binary mode keeps the bytes as written, so a carriage return would stay at the end of a line
    // and break the exact comparisons.
    std::vector<std::string> log() const {
        std::ifstream in(Utf8FromWide(logPath_), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }

    // The lines logged since the last call.
    std::vector<std::string> newLines() {
        std::vector<std::string> all = log();
        // The min keeps the start inside the vector if the file is shorter than before: with seen_
        // at 5 and 3 lines left, the range is empty instead of starting past the end.
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return fresh;
    }

    // Goes through COM and therefore needs the class to be registered. The caller owns the
    // returned reference and must release it. On failure the pointer stays null, which is why the
    // tests assert it before use.
    IDispatch* create() {
        IDispatch* control = nullptr;
        EXPECT_EQ(CoCreateInstance(kControlClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&control)),
                  S_OK);
        return control;
    }

    // Connects the sink to the control's event interface. The two interfaces used on the way are
    // released at once, as the cookie is enough to disconnect later. The caller keeps its own
    // reference to the sink and releases it itself.
    DWORD advise(IDispatch* control, RecordingSink* sink) {
        IConnectionPointContainer* container = nullptr;
        IConnectionPoint* point = nullptr;
        DWORD cookie = 0;
        EXPECT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
        EXPECT_EQ(container->FindConnectionPoint(kEventsInterface, &point), S_OK);
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        point->Release();
        container->Release();
        return cookie;
    }

    std::wstring logPath_;
    // Number of log lines newLines has already handed out; log itself does not change it.
    std::size_t seen_ = 0;
};

// Creates the control in two ways: through the registry, and from a copied file whose exported
// functions are called directly. The second way shows that the module works from an unregistered
// path and keeps a correct count of what is in use.
TEST_F(StandinControl, CreatedByClassAndFromACopyOfItsFile) {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, L"ThreadingModel", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, L"Apartment");
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\Control", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    IDispatch* control = create();
    ASSERT_TRUE(control);
    // The Create line carries the path of the module that made the object. That is how the test
    // tells the registered file, expected here, from the copy used below.
    EXPECT_EQ(newLines(), std::vector<std::string>{"Create\t" + Escaped(WinePath(STANDIN_OCX))});
    control->Release();

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // A different path makes the loader map a second module with its own process-wide state, so
    // the counts checked below are not mixed with those of the registered control.
    const std::wstring copy = std::wstring(folder) + L"standin-copy\\copied-control.ocx";
    // The result is not checked, because the folder may remain from an earlier run. If it really
    // is missing, the copy on the next line fails and ends the test.
    CreateDirectoryW((std::wstring(folder) + L"standin-copy").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(WinePath(STANDIN_OCX).c_str(), copy.c_str(), FALSE));
    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_TRUE(module);
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    using CanUnloadNow = HRESULT(WINAPI*)();
    // Casting through void* avoids the compiler's warning about converting between unrelated
    // function pointer types.
    auto getClassObject = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    auto canUnloadNow = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_TRUE(getClassObject && canUnloadNow);
    // The answers follow the life of the references: free to unload before anything exists, in use
    // with just the factory, still in use when the factory is gone but the object lives, and free
    // again after the object's release.
    EXPECT_EQ(canUnloadNow(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(kControlClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    IUnknown* fromFile = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&fromFile)), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(newLines(), std::vector<std::string>{"Create\t" + Escaped(copy)});
    factory = nullptr;
    // An unknown class must be refused and must not count as in use; otherwise the S_OK expected
    // after the last release would not come.
    EXPECT_EQ(getClassObject(CLSID_NULL, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    fromFile->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    // Unloading has to wait until the object is released, because its code lives in this module.
    // The file is deleted after that, since a loaded module's file cannot be removed.
    EXPECT_TRUE(FreeLibrary(module));
    DeleteFileW(copy.c_str());
}

// Puts a value into each listed property, reads it back and compares value, type and log line. The
// later part covers a read-only member and type conversion.
TEST_F(StandinControl, EveryPropertyIsStoredAndReadBack) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    newLines();
    // One property: its dispatch id, the value to store and the exact log line expected for the
    // put.
    struct Row {
        DISPID id;
        Var value;
        const char* logged;
    };
    // The log writes numbers in decimal, so 0xCC3300 appears as 204 * 65536 + 51 * 256 = 13382400.
    // Tabs separate the log's fields, so a tab inside a value is written as \t, as the FlashVars
    // row shows, and a backslash is doubled, as in Base.
    const Row rows[] = {
        {105, 3, "Put\tQuality\t3"},
        {106, false, "Put\tLoop\tfalse"},
        {120, 2, "Put\tScaleMode\t2"},
        {121, 5, "Put\tAlignMode\t5"},
        {123, 0xCC3300, "Put\tBackgroundColor\t13382400"},
        {125, false, "Put\tPlaying\tfalse"},
        {133, L"Transparent", "Put\tWMode\tTransparent"},
        {134, L"TL", "Put\tSAlign\tTL"},
        {135, false, "Put\tMenu\tfalse"},
        {136, L"C:\\base\\", "Put\tBase\tC:\\\\base\\\\"},
        {137, L"NoScale", "Put\tScale\tNoScale"},
        {138, true, "Put\tDeviceFont\ttrue"},
        {139, true, "Put\tEmbedMovie\ttrue"},
        {140, L"#336699", "Put\tBGColor\t#336699"},
        {141, L"Low", "Put\tQuality2\tLow"},
        {159, L"swRemote='x'", "Put\tSWRemote\tswRemote='x'"},
        {170, L"a=1&b=Grüße\t✓", "Put\tFlashVars\ta=1&b=Grüße\\t✓"},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(Put(control, row.id, row.value), S_OK) << row.logged;
        Var back;
        ASSERT_EQ(Get(control, row.id, back), S_OK) << row.logged;
        // VarCmp takes non-const pointers, hence the cast. It can call values of different numeric
        // types equal, so the type is compared separately below.
        EXPECT_EQ(VarCmp(&back.v, const_cast<VARIANT*>(&row.value.v), LOCALE_USER_DEFAULT, 0),
                  static_cast<HRESULT>(VARCMP_EQ))
            << row.logged;
        EXPECT_EQ(back.v.vt, row.value.v.vt) << row.logged;
        // Taken after both the put and the get, so this also requires that reading a property
        // writes no line of its own.
        EXPECT_EQ(newLines(), std::vector<std::string>{row.logged});
    }
    // Read-only properties refuse writes; a value of another type is converted or refused.
    Var frames;
    EXPECT_EQ(Get(control, 124, frames), S_OK);
    EXPECT_EQ(frames.v.lVal, 0);
    EXPECT_EQ(Put(control, 124, 5), DISP_E_MEMBERNOTFOUND);
    // The text "2" converts to the integer 2 and is stored as VT_I4. "high" does not convert, and
    // the refused put must leave the stored 2 untouched, which the read below confirms.
    EXPECT_EQ(Put(control, 105, L"2"), S_OK);
    EXPECT_EQ(Put(control, 105, L"high"), DISP_E_TYPEMISMATCH);
    Var quality;
    Get(control, 105, quality);
    EXPECT_EQ(quality.v.vt, VT_I4);
    EXPECT_EQ(quality.v.lVal, 2);
    control->Release();
}

// Runs the methods with good and bad arguments, and then compares the complete log in one list. A
// call added here needs its line added at the same position there, unless it is refused before it
// is logged.
TEST_F(StandinControl, MethodsNamesAndErrors) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    newLines();
    Var version;
    ASSERT_EQ(Call(control, 132, {}, &version), S_OK);
    // The major version sits in the upper 16 bits: 10 << 16 is 0x000A0000. The switch is read at
    // the time of the call, so the same control answers 9 << 16 after the change.
    EXPECT_EQ(version.v.lVal, 0x000A0000);
    SetEnvironmentVariableW(L"LUMOX_STANDIN_VERSION", L"9");
    ASSERT_EQ(Call(control, 132, {}, &version), S_OK);
    EXPECT_EQ(version.v.lVal, 0x00090000);

    Var value;
    EXPECT_EQ(Call(control, 152, {L"missing"}, &value), E_FAIL);
    // Set with the path prefix "/:" and read back without it: both spellings must reach the same
    // variable on the main timeline.
    EXPECT_EQ(Call(control, 151, {L"/:greeting", L"Grüße ✓"}), S_OK);
    ASSERT_EQ(Call(control, 152, {L"greeting"}, &value), S_OK);
    EXPECT_EQ(value.text(), L"Grüße ✓");
    EXPECT_EQ(Call(control, 153, {L"/", 7, L"seven"}), S_OK);
    ASSERT_EQ(Call(control, 154, {L"/", 7}, &value), S_OK);
    EXPECT_EQ(value.text(), L"seven");
    // The numeric pair keeps the value as a VT_R8, while the pair above exchanges strings. 1.25
    // has an exact binary form, so comparing with == is sound.
    EXPECT_EQ(Call(control, 157, {L"/", 8, 1.25}), S_OK);
    ASSERT_EQ(Call(control, 158, {L"/", 8}, &value), S_OK);
    EXPECT_EQ(value.v.vt, VT_R8);
    EXPECT_EQ(value.v.dblVal, 1.25);
    // Arguments of another type are converted, by reference too, or refused.
    Var number(5), empty, byReference;
    empty.v.vt = VT_NULL;
    BSTR referenced = SysAllocString(L"by reference");
    byReference.v.vt = VT_BYREF | VT_BSTR;
    byReference.v.pbstrVal = &referenced;
    EXPECT_EQ(Call(control, 151, {L"n", number}), S_OK);
    EXPECT_EQ(Call(control, 151, {L"r", byReference}), S_OK);
    byReference.v.vt = VT_EMPTY; // the BSTR is ours to free, not the VARIANT's
    SysFreeString(referenced);
    // VT_NULL has no string form, so the call is refused before anything is stored or logged; the
    // list below has no line for x.
    EXPECT_EQ(Call(control, 151, {L"x", empty}), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(Call(control, 152, {L"r"}, &value), S_OK);
    EXPECT_EQ(value.text(), L"by reference");
    // These calls fail at different stages. A frame outside the movie is found while the method
    // runs, so it leaves a Call and an Error line. A wrong type, a missing argument or an unknown
    // id is refused earlier and leaves no line. A return value with no FlashCall in progress is
    // logged and then refused.
    EXPECT_EQ(Call(control, 127, {3}), E_INVALIDARG); // no movie, no frame 3
    EXPECT_EQ(Call(control, 127, {L"three"}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(control, 127, {}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(control, 4242, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(control, 199, {L"<null/>"}), E_UNEXPECTED);
    // Two different load failures: the first path has no such folder, the second names a file that
    // exists but starts with an executable's header instead of a SWF signature. After both, the
    // control still counts zero frames.
    EXPECT_EQ(Put(control, 102, L"Z:\\no\\such\\movie.swf"), S_OK); // the put succeeds; the log says why
    EXPECT_EQ(Put(control, 102, WinePath(STANDIN_OCX).c_str()), S_OK);
    Var frames;
    Get(control, 124, frames);
    EXPECT_EQ(frames.v.lVal, 0);
    EXPECT_EQ(newLines(), (std::vector<std::string>{
                              "Call\tFlashVersion",
                              "Call\tFlashVersion",
                              "Error\tGetVariable: the movie has no variable missing",
                              "SetVariable\t/:greeting\tGrüße ✓",
                              "GetVariable\tgreeting\tGrüße ✓",
                              "Call\tTSetProperty\t/\t7\tseven",
                              "Call\tTGetProperty\t/\t7",
                              "Call\tTSetPropertyNum\t/\t8\t1.25",
                              "Call\tTGetPropertyNum\t/\t8",
                              "SetVariable\tn\t5",
                              "SetVariable\tr\tby reference",
                              "GetVariable\tr\tby reference",
                              "Call\tGotoFrame\t3",
                              "Error\tGotoFrame: frame 3 is outside the movie",
                              "Call\tSetReturnValue\t<null/>",
                              "Error\tSetReturnValue outside a FlashCall",
                              "Put\tMovie\tZ:\\\\no\\\\such\\\\movie.swf",
                              "Error\tcannot load movie Z:\\\\no\\\\such\\\\movie.swf: cannot open the file (error 3)",
                              "Put\tMovie\t" + Escaped(WinePath(STANDIN_OCX)),
                              "Error\tcannot load movie " + Escaped(WinePath(STANDIN_OCX)) +
                                  ": not a SWF file: the signature is neither FWS nor CWS",
                          }));

    // Lookup ignores case, so the lower-case spelling finds id 151. The cast is needed because the
    // interface takes non-const strings.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"setvariable")};
    DISPID id = 0;
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 151);
    names[0] = const_cast<LPOLESTR>(L"NoSuchMember");
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    control->Release();
}

// A "calls" step fires its FlashCalls with no log line each (nor for their SetReturnValue), then
// one Calls line with the count, the time and the last answer; the next call is logged again.
TEST_F(StandinControl, RepeatedCallsAreLoggedOnceWithTheirTime) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    auto* sink = new RecordingSink;
    advise(control, sink);
    // Numbers the answers across the test: the three repeated calls get 1 to 3, and the single
    // call after them gets 4.
    int answered = 0;
    sink->handler = [&](const Event& e) {
        if (e.id == kEventFlashCall)
            Call(control, 199, {(L"<number>" + std::to_wstring(++answered) + L"</number>").c_str()});
    };
    // Discards the lines written so far, such as the Create line, so that the list below starts
    // with the put of the movie.
    newLines();
    ASSERT_EQ(Put(control, 102, WinePath(CALLS_MOVIE).c_str()), S_OK);
    // Four events are three from the repeated step and one from the call that follows. The sink
    // still sees each repeated call, although the log sums them up.
    ASSERT_TRUE(PumpUntil([&] { return sink->events.size() >= 4; }));
    EXPECT_EQ(sink->events.size(), 4u);
    std::vector<std::string> lines = newLines();
    ASSERT_EQ(lines.size(), 5u);
    // Calls, 3, milliseconds, the third answer
    const std::string calls = lines[1];
    // The prefix "Calls", tab, "3", tab is 8 characters long, so the milliseconds start at offset
    // 8 and run to the next tab. What follows that tab is the answer. Searching with rfind from
    // position 0 tests for a prefix.
    ASSERT_EQ(calls.rfind("Calls\t3\t", 0), 0u) << calls;
    const std::size_t tab = calls.find('\t', 8);
    ASSERT_NE(tab, std::string::npos) << calls;
    // The time differs from run to run, so it is merely parsed and checked not to be negative. The
    // line is then removed, which lets the others be compared exactly.
    EXPECT_GE(std::stod(calls.substr(8, tab - 8)), 0.0) << calls;
    EXPECT_EQ(calls.substr(tab + 1), "<number>3</number>");
    lines.erase(lines.begin() + 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Put\tMovie\t" + Escaped(WinePath(CALLS_MOVIE)),
                         "FlashCall\t<invoke name=\"after\"/>",
                         "Call\tSetReturnValue\t<number>4</number>",
                         "Return\t<number>4</number>",
                     }));
    sink->Release();
    control->Release();
}

// The scenario's FlashCall reaches the handler, which calls CallFunction; that function re-enters
// with a second FlashCall, whose SetReturnValue becomes the reply and returns through both levels.
TEST_F(StandinControl, ScenarioDrivesFsCommandAndFlashCall) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    auto* sink = new RecordingSink;
    const DWORD cookie = advise(control, sink);
    std::wstring levelOneReply;
    // Runs nested. The level 1 branch is still waiting inside CallFunction when the level 2 event
    // enters this same handler and takes the else branch. Level 1 sets its own return value only
    // after CallFunction is back, so each value belongs to the FlashCall that is innermost at that
    // moment.
    sink->handler = [&](const Event& e) {
        if (e.id != kEventFlashCall)
            return;
        if (e.arguments[0] == L"<invoke name=\"level1\"/>") {
            Var reply;
            EXPECT_EQ(Call(control, 198, {L"<invoke name=\"deeper\" returntype=\"xml\"><arguments/></invoke>"}, &reply),
                      S_OK);
            levelOneReply = reply.text();
            Call(control, 199, {(L"<string>level 1 got " + levelOneReply + L"</string>").c_str()});
        } else {
            Call(control, 199, {L"<string>Grüße ✓</string>"});
        }
    };
    newLines();
    ASSERT_EQ(Put(control, 102, WinePath(SCENARIO_MOVIE).c_str()), S_OK);
    // The three events are the FSCommand and the two nested FlashCalls. The sink lists an event
    // before its handler finishes, so level 1 stands ahead of level 2.
    ASSERT_TRUE(PumpUntil([&] { return sink->events.size() >= 3; }));
    Pump(100); // held by the wait
    EXPECT_EQ(sink->events.size(), 3u);
    // Setting this variable is what releases the waiting scenario. Without it the fourth event
    // does not come, as the count after the extra 100 ms has just shown.
    EXPECT_EQ(Call(control, 151, {L"go", L"yes"}), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return sink->events.size() >= 4; }));

    ASSERT_EQ(sink->events.size(), 4u);
    EXPECT_EQ(sink->events[0].id, kEventFsCommand);
    EXPECT_EQ(sink->events[0].arguments, (std::vector<std::wstring>{L"Lumox_Run", L"Grüße ✓"}));
    EXPECT_EQ(sink->events[1].id, kEventFlashCall);
    EXPECT_EQ(sink->events[2].arguments, std::vector<std::wstring>{L"<invoke name=\"level2\"/>"});
    EXPECT_EQ(sink->events[3].arguments, (std::vector<std::wstring>{L"done", L"after the wait"}));
    for (VARTYPE type : sink->argumentTypes)
        EXPECT_EQ(type, VT_BSTR);
    EXPECT_EQ(levelOneReply, L"<string>Grüße ✓</string>");

    const std::string deeper = "<invoke name=\"deeper\" returntype=\"xml\"><arguments/></invoke>";
    // The order of the lines shows the nesting. The inner SetReturnValue gives a Return for level
    // 2 and then the same text as the Reply of CallFunction; the outer SetReturnValue and its
    // Return come after both.
    EXPECT_EQ(newLines(), (std::vector<std::string>{
                              "Put\tMovie\t" + Escaped(WinePath(SCENARIO_MOVIE)),
                              "FSCommand\tLumox_Run\tGrüße ✓",
                              "Log\tframe one",
                              "FlashCall\t<invoke name=\"level1\"/>",
                              "CallFunction\t" + deeper,
                              "FlashCall\t<invoke name=\"level2\"/>",
                              "Call\tSetReturnValue\t<string>Grüße ✓</string>",
                              "Return\t<string>Grüße ✓</string>",
                              "Reply\t<string>Grüße ✓</string>",
                              "Call\tSetReturnValue\t<string>level 1 got <string>Grüße ✓</string></string>",
                              "Return\t<string>level 1 got <string>Grüße ✓</string></string>",
                              "SetVariable\tgo\tyes",
                              "FSCommand\tdone\tafter the wait",
                          }));

    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    container->FindConnectionPoint(kEventsInterface, &point);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // A cookie is good for one disconnect, so using it a second time must report that no such
    // connection exists.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    point->Release();
    container->Release();
    sink->Release();
    control->Release();
}

// Loads a movie of three frames from a file: URL and moves it by method calls alone, checking the
// frame or state after the moves.
TEST_F(StandinControl, TimelineAndTargetMethods) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    // Stopped before loading, so that the timeline stays on frame 0 and the table below decides
    // each move.
    ASSERT_EQ(Put(control, 125, false), S_OK);
    std::wstring url = L"file:///" + WinePath(FRAMES_MOVIE); // the movie as a file: URL
    for (wchar_t& c : url)
        if (c == L'\\')
            c = L'/';
    ASSERT_EQ(Put(control, 102, url.c_str()), S_OK);
    Var value;
    // DISPID -525 is the standard ready state, and 4 means complete. The put can return before
    // that state is reached, so the test pumps until it reads 4.
    ASSERT_TRUE(PumpUntil([&] { return SUCCEEDED(Get(control, -525, value)) && value.v.lVal == 4; }));
    Pump(50); // the first frame is entered
    // One call with its expected result code and, where given, its expected result.
    struct Step {
        DISPID id;
        std::vector<Var> arguments;
        HRESULT hr;
        Var result; // VT_EMPTY: no result to check
    };
    // The rows share one control and depend on their order. Frames count from 0: "middle" is frame
    // 1, and the refused label "nowhere" changes nothing. From frame 2, id 114 steps back to 1,
    // 116 returns to 0 and 115 steps forward to 1. With three frames, 131 is true for 2 and false
    // for 3. Id 112 starts playing and 126 stops it.
    const Step steps[] = {
        {124, {}, S_OK, 3}, // TotalFrames, read as a method
        {128, {}, S_OK, 0},
        {144, {L"/", L"middle"}, S_OK, {}},
        {145, {L"/"}, S_OK, 1},
        {146, {L"_root"}, S_OK, L"middle"},
        {144, {L"/", L"nowhere"}, E_INVALIDARG, {}},
        {127, {2}, S_OK, {}},
        {128, {}, S_OK, 2},
        {154, {L"/", 4}, S_OK, L"3"},
        {154, {L"/", 5}, S_OK, L"3"},
        {114, {}, S_OK, {}},
        {128, {}, S_OK, 1},
        {116, {}, S_OK, {}},
        {128, {}, S_OK, 0},
        {115, {}, S_OK, {}},
        {107, {}, S_OK, 1}, // FrameNum
        {131, {2}, S_OK, true},
        {131, {3}, S_OK, false},
        {130, {}, S_OK, 100},
        {129, {}, S_OK, false},
        {112, {}, S_OK, {}},
        {129, {}, S_OK, true},
        {126, {}, S_OK, {}},
        {129, {}, S_OK, false},
        {143, {L"/", 7}, E_INVALIDARG, {}},
    };
    int row = 0;
    for (const Step& step : steps) {
        Var result;
        // The member table decides whether a row runs as a method call or as a property read, so
        // each id used in the rows must be one that FindMember knows.
        const Member kind = *FindMember(step.id);
        const HRESULT hr = kind.kind == Member::Method ? Call(control, step.id, step.arguments, &result)
                                                       : Get(control, step.id, result);
        EXPECT_EQ(hr, step.hr) << "row " << row;
        if (step.result.v.vt != VT_EMPTY) {
            EXPECT_EQ(result.v.vt, step.result.v.vt) << "row " << row;
            EXPECT_EQ(VarCmp(&result.v, const_cast<VARIANT*>(&step.result.v), LOCALE_USER_DEFAULT, 0),
                      static_cast<HRESULT>(VARCMP_EQ))
                << "row " << row;
        }
        ++row;
    }
    control->Release();
}

// A handler that pumps messages, as a modal dialog does, does not see the timeline run on.
TEST_F(StandinControl, TimelineWaitsForAModalHandler) {
    IDispatch* control = create();
    ASSERT_TRUE(control);
    auto* sink = new RecordingSink;
    advise(control, sink);
    // Starts at -1, a value no frame has, so that a handler that never ran cannot pass for one
    // that saw frame 0.
    long frameAfterPumping = -1;
    sink->handler = [&](const Event& e) {
        if (e.arguments[0] != L"modal")
            return;
        // Timer messages are dispatched here while the event is still being handled. The frame
        // read afterwards must still be 0: ticks that arrive during a handler do not advance the
        // movie.
        Pump(300);
        Var frame;
        Call(control, 128, {}, &frame);
        frameAfterPumping = frame.v.lVal;
    };
    ASSERT_EQ(Put(control, 102, WinePath(MODAL_MOVIE).c_str()), S_OK);
    // The second event comes from the next frame, so it proves that the timeline goes on once the
    // handler has returned.
    ASSERT_TRUE(PumpUntil([&] { return sink->events.size() >= 2; }));
    EXPECT_EQ(frameAfterPumping, 0);
    EXPECT_EQ(sink->events[1].arguments, (std::vector<std::wstring>{L"second", L"frame"}));
    // The control goes first, while the test still holds its own reference to the sink, so the
    // sink is alive for whatever the control does on release.
    control->Release();
    sink->Release();
}

// A plain black window that acts as the container. Black differs from the colours the control
// paints, so a pixel tells which of the two drew it.
class Host {
public:
    Host() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"StandinTestHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // The class stays registered for the life of the process, so a second Host in the same run
        // fails here without harm and uses the existing class. The window is what the tests check.
        RegisterClassW(&wc);
        // WS_CLIPCHILDREN keeps the host's black background from being painted over the control.
        window = CreateWindowExW(0, L"StandinTestHost", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Host() { DestroyWindow(window); }
    HWND window;
};

// Reads from the screen instead of the window's own device context, so it sees what is really
// displayed. The point is in client coordinates, and the window must not be covered there.
COLORREF ScreenPixel(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

// Takes a control through activation, painting, drawing, commands and closing. Three rounds with
// one host show that closing leaves it fit for the next control.
TEST_F(StandinControl, PaintsAndDrawsTheBackgroundColour) {
    Host host;
    ASSERT_TRUE(host.window);
    for (int round = 0; round < 3; ++round) {
        IDispatch* control = create();
        ASSERT_TRUE(control);
        IOleObject* ole = nullptr;
        ASSERT_EQ(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
        // Right and bottom are exclusive, so the control covers x from 20 to 219 and y from 10 to
        // 109. The points (21, 11) and (219, 109) below are therefore just inside, and (221, 60)
        // and (10, 60) are outside.
        const RECT position{20, 10, 220, 110};
        auto* site = new TestSite(host.window, position);
        ASSERT_EQ(ole->SetClientSite(site), S_OK);
        ASSERT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host.window, &position), S_OK);
        IOleInPlaceObject* inPlace = nullptr;
        ASSERT_EQ(control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)), S_OK);
        HWND child = nullptr;
        ASSERT_EQ(inPlace->GetWindow(&child), S_OK);
        EXPECT_EQ(GetParent(child), host.window);
        EXPECT_TRUE(IsWindowVisible(child));

        ASSERT_EQ(Put(control, 102, WinePath(RED_MOVIE).c_str()), S_OK);
        EXPECT_TRUE(FindWindowExW(HWND_MESSAGE, nullptr, L"LumoxStandinWindow", nullptr)); // the clock
        Pump(100);
        EXPECT_EQ(ScreenPixel(host.window, 120, 60), RGB(0x33, 0x66, 0x99)); // the movie's colour
        Var playing;
        EXPECT_EQ(Call(control, 129, {}, &playing), S_OK);
        EXPECT_EQ(playing.v.boolVal, VARIANT_TRUE); // one frame, looping
        EXPECT_EQ(ScreenPixel(host.window, 10, 60), RGB(0, 0, 0));          // the host outside it
        // The property holds red in the high byte, 0xCC3300, while a COLORREF holds it in the low
        // byte. The expected value is therefore built with RGB and not compared as the same
        // number.
        ASSERT_EQ(Put(control, 123, 0xCC3300), S_OK);
        Pump(50);
        EXPECT_EQ(ScreenPixel(host.window, 21, 11), RGB(0xCC, 0x33, 0x00));
        EXPECT_EQ(ScreenPixel(host.window, 219, 109), RGB(0xCC, 0x33, 0x00));
        EXPECT_EQ(ScreenPixel(host.window, 221, 60), RGB(0, 0, 0));

        // Draw into a 32-bit DIB: blue, green, red in memory order.
        BITMAPINFO info = {};
        // The negative height makes a top-down bitmap of 40 by 30 pixels, so row 0 comes first in
        // memory. At 4 bytes a pixel the rows need no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        IViewObject2* view = nullptr;
        ASSERT_EQ(control->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)), S_OK);
        const RECTL bounds{0, 0, 40, 30};
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
        // GDI may hold drawing calls back in a batch, so they are flushed before the bitmap's
        // memory is read directly.
        GdiFlush();
        // The centre pixel, row 15 and column 20: (15 * 40 + 20) * 4 = byte 2480.
        const auto* pixel = static_cast<const std::uint8_t*>(bits) + (15 * 40 + 20) * 4;
        EXPECT_EQ(pixel[0], 0x00);
        EXPECT_EQ(pixel[1], 0x33);
        EXPECT_EQ(pixel[2], 0xCC);
        view->Release();
        // A bitmap cannot be deleted properly while it is selected, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);

        // The player's menu commands reach the control window as WM_COMMAND.
        Get(control, 125, playing);
        // This command flips the Playing property. Comparing before with after makes the check
        // independent of the state the movie happens to be in.
        SendMessageW(child, WM_COMMAND, 20039, 0);
        Var toggled;
        Get(control, 125, toggled);
        EXPECT_NE(playing.v.boolVal, toggled.v.boolVal);
        SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); // UI activation takes the focus
        EXPECT_EQ(GetFocus(), child);
        // This command selects low quality, which is read back through the text property.
        SendMessageW(child, WM_COMMAND, 20035, 0);
        Var quality;
        Get(control, 141, quality);
        EXPECT_EQ(quality.text(), L"Low");

        // Deactivation destroys the child window. Close and the removal of the site follow, and
        // the counts of 1 show that neither of them deactivates a second time. The site is
        // released last, once the control has been told to let go of it.
        EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
        EXPECT_FALSE(IsWindow(child));
        EXPECT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
        EXPECT_EQ(ole->SetClientSite(nullptr), S_OK);
        EXPECT_EQ(site->activations, 1);
        EXPECT_EQ(site->deactivations, 1);
        inPlace->Release();
        ole->Release();
        control->Release();
        site->Release();
    }
    // Wine's GetGuiResources answers 0, so the windows are counted by class instead.
    EXPECT_FALSE(FindWindowExW(HWND_MESSAGE, nullptr, L"LumoxStandinWindow", nullptr));
    EXPECT_FALSE(FindWindowExW(host.window, nullptr, L"LumoxStandinWindow", nullptr));
    // Reads the complete log of the three rounds, so the checks below ask whether a line occurs at
    // all and not where.
    const std::vector<std::string> lines = log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Draw\t0\t0\t40\t30"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Call\tAmbient\tUserMode\ttrue"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Call\tAmbient\tLocaleID\t1033"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Close"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Call\tCommand\t20039"), lines.end());
}

// Repeats the whole life of an activated control with a loaded movie, to bring out windows or
// references that are not given back.
TEST_F(StandinControl, TwoHundredControlsLeaveNothingBehind) {
    Host host;
    for (int i = 0; i < 200; ++i) {
        IOleObject* ole = nullptr;
        ASSERT_EQ(CoCreateInstance(kControlClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   reinterpret_cast<void**>(&ole)),
                  S_OK);
        const RECT position{0, 0, 40, 30};
        auto* site = new TestSite(host.window, position);
        ole->SetClientSite(site);
        ASSERT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host.window, &position), S_OK);
        IDispatch* control = nullptr;
        ole->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control));
        Put(control, 102, WinePath(RED_MOVIE).c_str());
        control->Release();
        // There is no explicit deactivation here: closing, dropping the site and the final release
        // must together remove the child window and the clock's window.
        ole->Close(OLECLOSE_NOSAVE);
        ole->SetClientSite(nullptr);
        ole->Release();
        site->Release();
    }
    EXPECT_FALSE(FindWindowExW(HWND_MESSAGE, nullptr, L"LumoxStandinWindow", nullptr));
    EXPECT_FALSE(FindWindowExW(host.window, nullptr, L"LumoxStandinWindow", nullptr));
    // GetModuleHandleW adds no reference and finds the module only while COM keeps it loaded, so
    // it needs no FreeLibrary.
    HMODULE module = GetModuleHandleW(WinePath(STANDIN_OCX).c_str());
    ASSERT_TRUE(module);
    using CanUnloadNow = HRESULT(WINAPI*)();
    auto canUnloadNow = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_TRUE(canUnloadNow);
    // S_OK means that the count of live objects and server locks is back to zero after 200
    // controls.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

// Makes the three steps fail one after another in the same process, which works because the switch
// is read when the step runs.
TEST_F(StandinControl, FailureSwitches) {
    IUnknown* object = nullptr;
    SetEnvironmentVariableW(L"LUMOX_STANDIN_FAIL", L"classobject");
    // Any failure code is accepted for the class object, while the refused creation below must
    // come through as exactly E_FAIL. In both cases no object may be returned.
    EXPECT_TRUE(FAILED(CoCreateInstance(kControlClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&object))));
    EXPECT_FALSE(object);
    SetEnvironmentVariableW(L"LUMOX_STANDIN_FAIL", L"create");
    EXPECT_EQ(CoCreateInstance(kControlClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              E_FAIL);
    EXPECT_FALSE(object);

    // With this value the creation succeeds and just the activation fails.
    SetEnvironmentVariableW(L"LUMOX_STANDIN_FAIL", L"activate");
    Host host;
    IOleObject* ole = nullptr;
    ASSERT_EQ(CoCreateInstance(kControlClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&ole)),
              S_OK);
    const RECT position{0, 0, 50, 50};
    auto* site = new TestSite(host.window, position);
    ole->SetClientSite(site);
    EXPECT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host.window, &position), E_FAIL);
    // A refused activation must leave no child window in the host and must not tell the site that
    // it was activated.
    EXPECT_FALSE(GetWindow(host.window, GW_CHILD));
    EXPECT_EQ(site->activations, 0);
    ole->Close(OLECLOSE_NOSAVE);
    ole->SetClientSite(nullptr);
    ole->Release();
    site->Release();
    const std::vector<std::string> lines = log();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Error\tDllGetClassObject refused (LUMOX_STANDIN_FAIL=classobject)");
    EXPECT_EQ(lines[1], "Error\tCreateInstance refused (LUMOX_STANDIN_FAIL=create)");
    EXPECT_EQ(lines[3], "Call\tSetClientSite\tsite");
    EXPECT_EQ(lines[4], "Error\tin-place activation refused (LUMOX_STANDIN_FAIL=activate)");
}

} // namespace
} // namespace lumox::standin::test
