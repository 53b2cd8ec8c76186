// SysInfo against Wine's own system (the names, folders, memory, clock, screen saver and display
// modes of the session) and, for what would end the session or rename the machine, through a
// recording system seam.
#include "hostlib/system/system_calls.h"
#include "hostlib/testing/host_class_test.h"

#include "engine/objects/script_object.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumox {
namespace {

using testing::HostClassTest;
using testing::ScriptOutcome;

// Records the seam's calls; the token, exit, naming and clock calls never reach the system.
class RecordingCalls : public system::SystemCalls {
public:
    std::vector<std::string> log;
    bool openSucceeds = true, lookupSucceeds = true, enableSucceeds = true;
    bool cpuid = true;
    std::uint32_t features = 1u << 4;
    std::deque<std::uint64_t> cycles;
    std::deque<std::int64_t> ticks;
    std::int64_t frequency = 1'000'000;
    bool realVersion = true;  // else `facts`
    std::optional<system::VersionFacts> facts;
    DWORD process = NORMAL_PRIORITY_CLASS;
    int thread = THREAD_PRIORITY_NORMAL;

    bool openProcessToken(HANDLE& token) override {
        log.push_back("open token");
        if (openSucceeds) token = reinterpret_cast<HANDLE>(0x1234);
        return openSucceeds;
    }
    bool lookupPrivilegeValue(const char* name, LUID& luid) override {
        log.push_back(std::string("lookup ") + name);
        luid = LUID{19, 0};
        return lookupSucceeds;
    }
    bool enablePrivilege(HANDLE token, const LUID& luid) override {
        log.push_back(token == reinterpret_cast<HANDLE>(0x1234) && luid.LowPart == 19 ? "enable" : "enable (wrong token)");
        return enableSucceeds;
    }
    void closeHandle(HANDLE token) override {
        log.push_back(token == reinterpret_cast<HANDLE>(0x1234) ? "close token" : "close (wrong token)");
    }
    bool exitWindows(UINT flags) override {
        log.push_back("exit " + std::to_string(flags));
        return false;
    }
    bool setComputerName(const std::string& name) override {
        log.push_back("name " + name);
        return true;
    }
    std::optional<system::VersionFacts> versionFacts() override {
        return realVersion ? SystemCalls::versionFacts() : facts;
    }
    bool hasCpuid() override { return cpuid; }
    std::uint32_t cpuidFeatures() override { return features; }
    std::uint64_t timeStampCounter() override { return Next(cycles); }
    std::int64_t performanceCounter() override { return Next(ticks); }
    std::int64_t performanceFrequency() override { return frequency; }
    DWORD processPriority() override { return process; }
    bool setProcessPriority(DWORD p) override {
        log.push_back("process " + std::to_string(p));
        process = p;
        return true;
    }
    int threadPriority() override { return thread; }
    bool setThreadPriority(int p) override {
        log.push_back("thread " + std::to_string(p));
        thread = p;
        return true;
    }
    void sleep(DWORD ms) override { log.push_back("sleep " + std::to_string(ms)); }

private:
    template <typename T>
    static T Next(std::deque<T>& values) {
        if (values.empty()) return 0;
        const T value = values.front();
        values.pop_front();
        return value;
    }
};

class SysInfoTest : public HostClassTest {
protected:
    Value SysInfo() { return Global("SysInfo"); }
    std::string TextOf(std::string_view property) { return Text(ToString(*engine, Get(SysInfo(), property))); }
};

class SysInfoSeamTest : public SysInfoTest {
protected:
    RecordingCalls calls;
    system::ScopedSystemCalls scoped{calls};
};

TEST_F(SysInfoTest, NewSysInfoIsAValueWithoutInstanceThatAnswersTheSameMembers) {
    const ScriptOutcome out = RunScript(
        "var s = new SysInfo();\n"
        "[String(s), SysInfo.toString(), s.sysDir == SysInfo.sysDir, s.winDir, SysInfo().userName == s.userName].join('|');");
    ASSERT_TRUE(out.ran) << out.error;
    EXPECT_EQ(out.last, "[object SysInfo]|[object SysInfo]|true|C:\\windows|true");
    const Value made = Construct("SysInfo");
    ASSERT_EQ(made.tag, TAG_NATIVE);
    EXPECT_EQ(made.as.native->instance, nullptr);
}

TEST_F(SysInfoTest, AssignmentsToReadOnlyNamesAreDroppedAndOtherNamesAreOwnProperties) {
    for (const char* name : {"userName", "version", "sysDir", "winDir", "workareaTop", "workareaLeft", "workareaBottom",
                             "workareaRight", "totalPhysMemory"}) {
        const std::string before = TextOf(name);
        Set(SysInfo(), name, Str("changed"));
        EXPECT_EQ(TextOf(name), before) << name;
    }
    const ScriptOutcome out = RunScript("SysInfo.note = 'kept'; var s = new SysInfo(); s.other = 5; SysInfo.note + s.other;");
    ASSERT_TRUE(out.ran) << out.error;
    EXPECT_EQ(out.last, "kept5");
}

// Each exit method enables the shutdown privilege first and attempts the exit even when a step
// of that fails; the token is closed whenever it was opened.
TEST_F(SysInfoSeamTest, ExitMethodsEnableTheShutdownPrivilegeThenExitWithTheirFlags) {
    struct Method { const char* name; UINT flags; };
    struct Failure { const char* what; bool open, lookup, enable; std::vector<std::string> privilegeSteps; };
    const std::vector<Failure> failures{
        {"nothing fails", true, true, true, {"open token", "lookup SeShutdownPrivilege", "enable", "close token"}},
        {"open fails", false, true, true, {"open token"}},
        {"lookup fails", true, false, true, {"open token", "lookup SeShutdownPrivilege", "close token"}},
        {"enable fails", true, true, false, {"open token", "lookup SeShutdownPrivilege", "enable", "close token"}},
    };
    for (const Method m : {Method{"powerOff", 8}, Method{"logOff", 0}, Method{"reboot", 2}, Method{"shutdown", 1}}) {
        for (const Failure& f : failures) {
            calls.log.clear();
            calls.openSucceeds = f.open;
            calls.lookupSucceeds = f.lookup;
            calls.enableSucceeds = f.enable;
            const Value result = Call(SysInfo(), m.name);
            std::vector<std::string> expected = f.privilegeSteps;
            expected.push_back("exit " + std::to_string(m.flags));
            EXPECT_EQ(calls.log, expected) << m.name << ", " << f.what;
            EXPECT_EQ(result.tag, TAG_UNDEFINED) << m.name;
        }
    }
}

TEST_F(SysInfoSeamTest, ComputerNameTakesOnlyStrings) {
    const ScriptOutcome out = RunScript(
        "SysInfo.computerName = 'NEW-NAME'; SysInfo.computerName = 42; SysInfo.computerName = null;"
        "var named = new Object(); named.toString = function() { return 'OBJECT'; }; SysInfo.computerName = named;"
        "var s = new SysInfo(); s.computerName = 'SECOND';");
    ASSERT_TRUE(out.ran) << out.error;
    EXPECT_EQ(calls.log, (std::vector<std::string>{"name NEW-NAME", "name SECOND"}));
}

TEST_F(SysInfoSeamTest, VersionIsNullWhenTheSystemGivesNoFacts) {
    calls.realVersion = false;
    EXPECT_EQ(Get(SysInfo(), "version").tag, TAG_NULL);
    calls.facts = system::VersionFacts{};
    calls.facts->major = 5;
    calls.facts->minor = 1;
    calls.facts->build = 2600;
    calls.facts->servicePack = "Service Pack 3";
    EXPECT_EQ(TextOf("version"), "Microsoft Windows XP Professional Service Pack 3 (Build 2600)");
}

TEST_F(SysInfoSeamTest, CpuSpeedWithoutCpuidOrTimeStampCounterIsNaNAndLeavesThePrioritiesAlone) {
    calls.cpuid = false;
    EXPECT_EQ(Get(SysInfo(), "cpuSpeed").tag, TAG_NAN);
    calls.cpuid = true;
    calls.features = ~(1u << 4);
    EXPECT_EQ(Get(SysInfo(), "cpuSpeed").tag, TAG_NAN);
    EXPECT_TRUE(calls.log.empty()) << calls.log.front();
}

// The cycles count over the time that really passed (the performance counter), in full 64 bits.
TEST_F(SysInfoSeamTest, CpuSpeedDividesTheCyclesByTheMeasuredInterval) {
    struct Case { const char* what; std::uint64_t cycles; std::int64_t ticks; double mhz; };
    const Case cases[]{
        {"exactly 500 ms", 1'000'000'000, 500'000, 2000.0},
        {"the sleep overran to 600 ms", 1'200'000'000, 600'000, 2000.0},
        {"more than 2^32 cycles", 9'000'000'000, 1'000'000, 9000.0},
    };
    for (const Case& c : cases) {
        calls.log.clear();
        calls.cycles = {7'000'000, 7'000'000 + c.cycles};
        calls.ticks = {40'000, 40'000 + c.ticks};
        const Value speed = Get(SysInfo(), "cpuSpeed");
        ASSERT_EQ(speed.tag, TAG_DOUBLE) << c.what;
        EXPECT_NEAR(speed.as.real, c.mhz, 1e-6) << c.what;
        EXPECT_EQ(calls.log, (std::vector<std::string>{"process 256", "thread 15", "sleep 10", "sleep 500", "thread 0",
                                                       "process 32"}))
            << c.what;
    }
    calls.cycles = {5, 10};
    calls.ticks = {9, 9};  // no time passed: no clock
    EXPECT_EQ(Get(SysInfo(), "cpuSpeed").tag, TAG_NAN);
    EXPECT_EQ(calls.process, static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(calls.thread, THREAD_PRIORITY_NORMAL);
}

TEST_F(SysInfoTest, CpuSpeedIsAPlausibleSteadyClockAndRestoresThePriorities) {
    const DWORD process = GetPriorityClass(GetCurrentProcess());
    const int thread = GetThreadPriority(GetCurrentThread());
    const Value first = Get(SysInfo(), "cpuSpeed");
    const Value second = Get(SysInfo(), "cpuSpeed");
    ASSERT_EQ(first.tag, TAG_DOUBLE);
    ASSERT_EQ(second.tag, TAG_DOUBLE);
    EXPECT_GT(first.as.real, 100.0);
    EXPECT_LT(first.as.real, 10000.0);
    EXPECT_NEAR(second.as.real, first.as.real, first.as.real * 0.1);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), process);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), thread);
}

// /proc/meminfo of the machine, through Wine's drive of the root folder.
std::int64_t MemTotalBytes() {
    std::ifstream in("Z:\\proc\\meminfo");
    std::string key;
    std::int64_t kilobytes = 0;
    while (in >> key >> kilobytes) {
        if (key == "MemTotal:") return kilobytes * 1024;
        in.ignore(1 << 10, '\n');
    }
    return 0;
}

TEST_F(SysInfoTest, MemoryIsTheMachinesAlsoAboveTwoGigabytes) {
    const std::int64_t memTotal = MemTotalBytes();
    ASSERT_GT(memTotal, 0);
    const Value total = Get(SysInfo(), "totalPhysMemory");
    const Value avail = Get(SysInfo(), "availPhysMemory");
    ASSERT_EQ(total.tag, TAG_INTEGER);
    ASSERT_EQ(avail.tag, TAG_INTEGER);
    EXPECT_NEAR(static_cast<double>(total.as.integer), static_cast<double>(memTotal), memTotal * 0.03);
    EXPECT_GT(avail.as.integer, 0);
    EXPECT_LE(avail.as.integer, total.as.integer);
}

std::optional<std::string> StoredScreenSaver() {
    char text[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "SCRNSAVE.EXE", RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(text);
}

void RestoreScreenSaver(const std::optional<std::string>& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    if (path) {
        RegSetValueExA(key, "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()),
                       static_cast<DWORD>(path->size() + 1));
    } else {
        RegDeleteValueA(key, "SCRNSAVE.EXE");
    }
    RegCloseKey(key);
}

// The screen-saver settings live as long as the wine server: each test puts back what it found.
class ScreenSaverTest : public SysInfoTest {
protected:
    void SetUp() override {
        SysInfoTest::SetUp();
        oldPath = StoredScreenSaver();
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &oldActive, 0);
        SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &oldTimeout, 0);
    }
    void TearDown() override {
        RestoreScreenSaver(oldPath);
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, oldActive, nullptr, SPIF_SENDCHANGE);
        SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, oldTimeout, nullptr, SPIF_SENDCHANGE);
        SysInfoTest::TearDown();
    }
    std::optional<std::string> oldPath;
    BOOL oldActive = FALSE;
    UINT oldTimeout = 0;
};

TEST_F(ScreenSaverTest, SetToAnExistingFileReadsBackItsShortPathAndTurnsTheSaverOn) {
    // Nothing is set in the test prefix.
    EXPECT_EQ(Get(SysInfo(), "screenSaver").tag, TAG_NULL);
    const std::string file = PathOf("a screen saver with a long name.scr");
    std::ofstream(file) << "saver";
    char shortPath[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameA(file.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_NE(std::string(shortPath), file);

    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    Set(SysInfo(), "screenSaver", Str(file));
    EXPECT_EQ(TextOf("screenSaver"), shortPath);
    EXPECT_EQ(StoredScreenSaver(), std::string(shortPath));
    EXPECT_EQ(TextOf("screenSaverActive"), "true");
}

TEST_F(ScreenSaverTest, AMissingOrOverlongPathChangesNothing) {
    const std::string kept = PathOf("kept.scr");
    std::ofstream(kept) << "saver";
    Set(SysInfo(), "screenSaver", Str(kept));
    const std::string before = TextOf("screenSaver");
    ASSERT_NE(before, "null");
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    for (const std::string& path : {PathOf("missing.scr"), PathOf(std::string(270, 'x') + ".scr"), std::string()}) {
        Set(SysInfo(), "screenSaver", Str(path));
        EXPECT_EQ(TextOf("screenSaver"), before) << path;
    }
    Set(SysInfo(), "screenSaver", Value::Null());
    EXPECT_EQ(TextOf("screenSaver"), before);
    EXPECT_EQ(TextOf("screenSaverActive"), "false");
}

// On the 95 family the long path goes to SYSTEM.INI [boot]; the registry's value, when there is
// one, wins over it.
TEST_F(ScreenSaverTest, TheFamilyOf95KeepsTheLongPathInSystemIniAndTheRegistryWins) {
    RecordingCalls calls;
    calls.realVersion = false;
    calls.facts = system::VersionFacts{};
    calls.facts->platformId = system::kPlatformWindows;
    calls.facts->major = 4;
    calls.facts->minor = 10;
    const system::ScopedSystemCalls scoped(calls);
    struct IniCleanup {
        ~IniCleanup() { WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", nullptr, "SYSTEM.INI"); }
    } cleanup;
    RestoreScreenSaver(std::nullopt);

    const std::string file = PathOf("a screen saver with a long name.scr");
    std::ofstream(file) << "saver";
    Set(SysInfo(), "screenSaver", Str(file));
    char ini[MAX_PATH] = {};
    GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", ini, MAX_PATH, "SYSTEM.INI");
    EXPECT_EQ(std::string(ini), file);
    EXPECT_EQ(StoredScreenSaver(), std::nullopt);
    EXPECT_EQ(TextOf("screenSaver"), file);

    RestoreScreenSaver(std::string("C:\\windows\\system32\\other.scr"));
    EXPECT_EQ(TextOf("screenSaver"), "C:\\windows\\system32\\other.scr");
}

TEST_F(ScreenSaverTest, ActiveAndTimeoutReadBackWhatWasSet) {
    const ScriptOutcome out = RunScript(
        "SysInfo.screenSaverTimeout = 321; var t = SysInfo.screenSaverTimeout;"
        "SysInfo.screenSaverActive = 0; var off = SysInfo.screenSaverActive;"
        "SysInfo.screenSaverActive = 'yes'; [t, off, SysInfo.screenSaverActive].join('|');");
    ASSERT_TRUE(out.ran) << out.error;
    EXPECT_EQ(out.last, "321|false|true");
}

// Every mode of the primary display, the current one among them. Under the session's plain Xvfb
// Wine 8 here lists just the screen's own mode.
TEST_F(SysInfoTest, DisplayModesListTheModesOfThePrimaryDisplay) {
    DEVMODEA current{};
    current.dmSize = sizeof current;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    std::vector<std::string> expected;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
        std::ostringstream text;
        text << mode.dmBitsPerPel << " " << mode.dmPelsWidth << "x" << mode.dmPelsHeight << " " << mode.dmDisplayFrequency;
        expected.push_back(text.str());
    }
    ASSERT_FALSE(expected.empty());
    std::string joined;
    for (const std::string& text : expected) joined += (joined.empty() ? "" : ", ") + text;
    const ScriptOutcome out = RunScript(
        "var modes = SysInfo.getDisplaySettings(), texts = [];"
        "for (var i = 0; i < modes.length; i++) { var m = modes[i];"
        "  texts.push(m.bitsPerPel + ' ' + m.pelsWidth + 'x' + m.pelsHeight + ' ' + m.displayFrequency); }"
        "var c = SysInfo.displaySetting;"
        "texts.join(', ') + ' / ' + c.bitsPerPel + ' ' + c.pelsWidth + 'x' + c.pelsHeight + ' ' + c.displayFrequency;");
    ASSERT_TRUE(out.ran) << out.error;
    const std::string now = std::to_string(current.dmBitsPerPel) + " " + std::to_string(current.dmPelsWidth) + "x" +
                            std::to_string(current.dmPelsHeight) + " " + std::to_string(current.dmDisplayFrequency);
    EXPECT_EQ(out.last, joined + " / " + now);
    EXPECT_NE(joined.find(now), std::string::npos);
    EXPECT_EQ(current.dmPelsWidth, static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(current.dmPelsHeight, static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)));
}

TEST_F(SysInfoTest, DisplayModeObjectsHaveTheirFieldsInOrder) {
    const Value mode = Get(SysInfo(), "displaySetting");
    ASSERT_EQ(mode.tag, TAG_OBJECT);
    const ScriptObject* object = mode.as.object;
    ASSERT_EQ(object->slotCount, 4u);
    const char* names[]{"bitsPerPel", "pelsWidth", "pelsHeight", "displayFrequency"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(object->slots[i].id, Intern(*engine, names[i])) << names[i];
        EXPECT_EQ(object->slots[i].value.tag, TAG_INTEGER) << names[i];
    }
}

// Tests of a mode write the driver's code into `test` and never change the mode (Xvfb cannot add
// 800 x 600); values that are not objects are ignored; fields that are huge or not numbers go
// through ToInt32.
TEST_F(SysInfoTest, TestingADisplayModeReportsTheCodeAndChangesNothing) {
    const ScriptOutcome out = RunScript(
        "var before = SysInfo.displaySetting;"
        "var m = {pelsWidth: 800, pelsHeight: 600, test: true}; SysInfo.displaySetting = m;"
        "var odd = {pelsWidth: 1e20, pelsHeight: 'many', bitsPerPel: {}, test: 1}; SysInfo.displaySetting = odd;"
        "SysInfo.displaySetting = 5; SysInfo.displaySetting = 'x'; SysInfo.displaySetting = null;"
        "var now = SysInfo.displaySetting;"
        "[m.test, typeof odd.test, odd.test % 1 == 0, now.pelsWidth == before.pelsWidth && now.pelsHeight == before.pelsHeight"
        " && now.bitsPerPel == before.bitsPerPel].join('|');");
    ASSERT_TRUE(out.ran) << out.error;
    EXPECT_EQ(out.last, "-2|number|true|true");
}

} // namespace
} // namespace lumox
