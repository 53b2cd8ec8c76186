// Drive on the drives of the Wine prefix: every figure compared with the test's own Win32 calls,
// and the two seams for what the machine cannot produce (no GetDiskFreeSpaceExA, a drive that is
// not ready).
#include "hostlib/files/disk_space.h"
#include "hostlib/files/drive_class.h"
#include "hostlib/files/file_classes.h"

#include "engine/arrays/array_record.h"
#include "framework/tests/handle_counts.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace lumox {
namespace {

BOOL WINAPI FailingFreeSpaceEx(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER) { return FALSE; }

class DriveClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        RegisterFileClasses(registry);
        HostClassTest::SetUp();
    }
    void TearDown() override {
        files::SetFreeSpaceExLookup(nullptr);
        files::SetDriveRootOpener(nullptr);
        HostClassTest::TearDown();
    }
    static std::string Letters() {
        std::string letters;
        const DWORD present = GetLogicalDrives();
        for (int bit = 0; bit < 26; ++bit) {
            if (present >> bit & 1) letters.push_back(char('A' + bit));
        }
        return letters;
    }
    std::string LettersOf(const Value& array) {
        std::string letters;
        if (array.tag != TAG_ARRAY) return "<not an array>";
        for (std::uint64_t i = 0; i < array.as.array->length; ++i) {
            Value drive;
            ArrayGet(array.as.array, i, drive);
            letters += Text(Get(drive, "driveLetter"));
        }
        return letters;
    }
    static std::int64_t Integer(const Value& v) { return v.tag == TAG_INTEGER ? v.as.integer : -999; }
};

TEST_F(DriveClassTest, ConstructionAndTheDriveList) {
    const std::string letters = Letters();
    ASSERT_NE(letters.find('C'), std::string::npos);
    EXPECT_EQ(LettersOf(Get(Global("Drive"), "drives")), letters) << "on the class";
    Global("c") = Construct("Drive", {Str("c:")});
    EXPECT_EQ(LettersOf(Get(Global("c"), "drives")), letters) << "on an instance";
    EXPECT_EQ(Text(Get(Global("c"), "path")), "C:\\");
    EXPECT_EQ(Text(Get(Global("c"), "rootFolder")), "C:\\");
    EXPECT_EQ(Text(Call("c", "toString")), "[Object Drive]");
    EXPECT_EQ(Construct("Drive", {Str("c:\\windows")}).tag, TAG_NATIVE);

    char absent = 'Q';
    while (letters.find(absent) != std::string::npos) ++absent;
    for (const Value& bad : {Str("q"), Str(std::string{absent, ':'}), Value::Integer(3), Str(""), Str("1:"),
                             Value::Null()}) {
        EXPECT_EQ(Construct("Drive", {bad}).tag, TAG_NULL);
    }
    EXPECT_EQ(Get(Global("Drive"), "path").tag, TAG_UNDEFINED) << "instance members are not on the class";
}

TEST_F(DriveClassTest, FiguresAgreeWithTheSystem) {
    static constexpr const char* kTypes[] = {"unknown", "no root dir", "removable", "fixed", "network", "cdrom", "ram disk"};
    for (const char letter : Letters()) {
        const std::string root{letter, ':', '\\'};
        Global("d") = Construct("Drive", {Str(std::string{letter, ':'})});
        ASSERT_EQ(Global("d").tag, TAG_NATIVE) << root;
        const UINT type = GetDriveTypeA(root.c_str());
        EXPECT_EQ(Text(Get(Global("d"), "driveType")), type < 7 ? kTypes[type] : "unknown") << root;

        char label[MAX_PATH + 1], fileSystem[128];
        DWORD serial = 0;
        if (GetVolumeInformationA(root.c_str(), label, sizeof label, &serial, nullptr, nullptr, fileSystem,
                                  sizeof fileSystem)) {
            EXPECT_EQ(Text(Get(Global("d"), "fileSystem")), fileSystem) << root;
            EXPECT_EQ(Text(Get(Global("d"), "serialNumber")), std::to_string(serial)) << root;
            EXPECT_EQ(Text(Get(Global("d"), "volumeName")), label) << root;
        } else {
            EXPECT_EQ(Get(Global("d"), "fileSystem").tag, TAG_BOOLEAN) << root;
            EXPECT_EQ(Text(Get(Global("d"), "serialNumber")), "") << root;
        }

        ULARGE_INTEGER available{}, total{}, free{};
        if (GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
            EXPECT_EQ(Integer(Get(Global("d"), "totalSize")), std::int64_t(total.QuadPart)) << root;
            EXPECT_NEAR(double(Integer(Get(Global("d"), "freeSpace"))), double(free.QuadPart), 1e9) << root;
            EXPECT_NEAR(double(Integer(Get(Global("d"), "availableSpace"))), double(available.QuadPart), 1e9) << root;
        } else {
            EXPECT_EQ(Get(Global("d"), "totalSize").tag, TAG_NAN) << root;
        }
    }
}

TEST_F(DriveClassTest, TheFallbackComputesIn64Bits) {
    Global("c") = Construct("Drive", {Str("C:")});
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
    files::SetFreeSpaceExLookup([]() -> files::FreeSpaceExFunction { return nullptr; });
    EXPECT_EQ(Integer(Get(Global("c"), "totalSize")), std::int64_t(total.QuadPart));
    EXPECT_NEAR(double(Integer(Get(Global("c"), "freeSpace"))), double(free.QuadPart), 1e9);
    // A lookup that finds a function which fails falls back the same way.
    files::SetFreeSpaceExLookup([]() -> files::FreeSpaceExFunction { return FailingFreeSpaceEx; });
    EXPECT_EQ(Integer(Get(Global("c"), "totalSize")), std::int64_t(total.QuadPart));
}

TEST_F(DriveClassTest, OnlyNotReadyIsNotReady) {
    Global("c") = Construct("Drive", {Str("C:")});
    EXPECT_TRUE(Get(Global("c"), "isReady").as.boolean);
    struct Case {
        files::DriveRootOpener opener;
        bool ready;
    };
    const Case cases[] = {
        {[](const std::string&) -> unsigned long { return ERROR_NOT_READY; }, false},
        {[](const std::string&) -> unsigned long { return ERROR_PATH_NOT_FOUND; }, true},
        {[](const std::string&) -> unsigned long { return ERROR_ACCESS_DENIED; }, true},
    };
    for (const Case& c : cases) {
        files::SetDriveRootOpener(c.opener);
        const Value ready = Get(Global("c"), "isReady");
        EXPECT_TRUE(ready.tag == TAG_BOOLEAN && ready.as.boolean == c.ready);
    }
}

TEST_F(DriveClassTest, ALabelOnTheUnixRootFailsSilently) {
    Global("z") = Construct("Drive", {Str("Z:")});
    if (Global("z").tag != TAG_NATIVE) GTEST_SKIP() << "no Z: drive";
    const std::string before = Text(Get(Global("z"), "volumeName"));
    Set(Global("z"), "volumeName", Str("nope"));
    EXPECT_EQ(Text(Get(Global("z"), "volumeName")), before);
}

// The serial number is the volume's, not the process's: a second process of this program reads
// the same text (it runs this test with the variable set and writes what it read).
TEST_F(DriveClassTest, TheSerialNumberIsTheSameInASecondProcess) {
    Global("c") = Construct("Drive", {Str("C:")});
    const std::string serial = Text(Get(Global("c"), "serialNumber"));
    char out[MAX_PATH];
    if (GetEnvironmentVariableA("LUMOX_DRIVE_SERIAL_OUT", out, MAX_PATH) > 0) {
        std::ofstream(out, std::ios::binary) << serial;
        return;
    }
    DWORD serialNumber = 0;
    ASSERT_TRUE(GetVolumeInformationA("C:\\", nullptr, 0, &serialNumber, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(serial, std::to_string(serialNumber));
    const std::string file = PathOf("serial.txt");
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string commandLine = std::string("\"") + self + "\" --gtest_filter=DriveClassTest.TheSerialNumberIsTheSameInASecondProcess";
    SetEnvironmentVariableA("LUMOX_DRIVE_SERIAL_OUT", file.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableA("LUMOX_DRIVE_SERIAL_OUT", nullptr);
    ASSERT_TRUE(started);
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), serial);
}

TEST_F(DriveClassTest, EveryMemberClosesItsHandles) {
    Global("c") = Construct("Drive", {Str("C:")});
    const HandleCounts before = countHandles();
    for (int round = 0; round < 3; ++round) {
        for (const char* property : {"availableSpace", "driveLetter", "driveType", "fileSystem", "freeSpace", "isReady",
                                     "serialNumber", "totalSize", "volumeName", "drives"}) {
            Get(Global("c"), property);
        }
    }
    EXPECT_EQ(countHandles(), before);
}

} // namespace
} // namespace lumox
