// Drive on a prefix with one drive of every type (run-with-drives.sh): the types, file systems
// and labels Wine reports for them, and isReady on a drive whose folder does not exist.
#include "hostlib/files/file_classes.h"

#include "engine/arrays/array_record.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumox {
namespace {

class ConfiguredDrivesTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        RegisterFileClasses(registry);
        HostClassTest::SetUp();
    }
    std::string Property(char letter, std::string_view name) {
        Global("d") = Construct("Drive", {Str(std::string{letter, ':'})});
        if (Global("d").tag != TAG_NATIVE) return "<null>";
        const Value v = Get(Global("d"), name);
        return v.tag == TAG_BOOLEAN ? (v.as.boolean ? "true" : "false") : Text(v);
    }
};

TEST_F(ConfiguredDrivesTest, TheListHasEveryConfiguredLetterInOrder) {
    const Value drives = Get(Global("Drive"), "drives");
    ASSERT_EQ(drives.tag, TAG_ARRAY);
    std::string letters;
    for (std::uint64_t i = 0; i < drives.as.array->length; ++i) {
        Value drive;
        ArrayGet(drives.as.array, i, drive);
        letters += Text(Get(drive, "driveLetter"));
    }
    EXPECT_EQ(letters, "CDFGNRZ");
}

TEST_F(ConfiguredDrivesTest, TypesFileSystemsAndLabels) {
    struct Case {
        char letter;
        const char* type;
        const char* fileSystem;
    };
    const Case cases[] = {
        {'C', "fixed", "NTFS"},     {'D', "cdrom", "CDFS"},   {'F', "removable", "NTFS"},
        {'N', "network", "NTFS"},   {'R', "ram disk", "NTFS"}, {'G', "no root dir", "NTFS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Property(c.letter, "driveType"), c.type) << c.letter;
        EXPECT_EQ(Property(c.letter, "fileSystem"), c.fileSystem) << c.letter;
    }
    EXPECT_EQ(Property('R', "volumeName"), "LUMOX-ramdisk");
    // The folder of g: does not exist: error 3, which is not "not ready".
    EXPECT_EQ(Property('G', "isReady"), "true");
    EXPECT_EQ(Property('C', "isReady"), "true");
}

// Wine writes a label into the drive's folder and keeps answering the one it read when it
// started, so the file is what shows the change. Any value is set as its text.
TEST_F(ConfiguredDrivesTest, SettingTheLabelWritesTheLabelFile) {
    const std::string labelFile = "F:\\.windows-label";
    std::ifstream before(labelFile, std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(before), {});
    before.close();
    ASSERT_FALSE(saved.empty());
    Global("f") = Construct("Drive", {Str("f:")});
    Set(Global("f"), "volumeName", Value::Integer(1234));
    std::ifstream after(labelFile, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(after), {});
    after.close();
    std::ofstream(labelFile, std::ios::binary) << saved;
    EXPECT_EQ(written.substr(0, 4), "1234");
}

} // namespace
} // namespace lumox
