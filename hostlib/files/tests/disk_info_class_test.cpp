// DiskInfo under Wine (which answers no identification: every construction is null, and the
// process runs on) and through recorded devices.
#include "hostlib/files/disk_info_class.h"
#include "hostlib/files/file_classes.h"
#include "hostlib/files/tests/recorded_devices.h"

#include "framework/tests/handle_counts.h"
#include "hostlib/testing/host_class_test.h"

namespace lumox {
namespace {

class DiskInfoClassTest : public testing::HostClassTest {
protected:
    void SetUp() override {
        files::ForgetDetectedDisks();
        RegisterFileClasses(registry);
        HostClassTest::SetUp();
    }
    void TearDown() override {
        files::SetDiskDevices(nullptr);
        files::ForgetDetectedDisks();
        HostClassTest::TearDown();
    }
    static std::int64_t Integer(const Value& v) { return v.tag == TAG_INTEGER ? v.as.integer : -999; }
};

TEST_F(DiskInfoClassTest, WineHasNoIdentificationAndNothingBreaks) {
    const HandleCounts before = countHandles();
    EXPECT_EQ(Construct("DiskInfo").tag, TAG_NULL);
    for (const Value& index : {Value::Integer(0), Value::Integer(1), Value::Integer(2), Value::Integer(3),
                               Value::Integer(4), Value::Integer(-1), Value::Number(1.5), Str("0")}) {
        EXPECT_EQ(Construct("DiskInfo", {index}).tag, TAG_NULL);
    }
    EXPECT_EQ(countHandles(), before) << "every device handle is closed";
}

TEST_F(DiskInfoClassTest, ARecordedDiskInSlotZero) {
    files::testing::RecordedDevices devices;
    std::vector<std::uint8_t> block = files::testing::Block("RECORDED MODEL");
    block[2 * 10] = 'E'; block[2 * 10 + 1] = 'S';   // serial "SE"
    block[2 * 23] = '1'; block[2 * 23 + 1] = 'R';   // revision "R1"
    block[2 * 3] = 16;                              // heads
    block[2 * 6] = 63;                              // sectors
    block[2 * 21] = 8;                              // 8 x 512 bytes of buffer
    devices.answers["\\\\.\\PhysicalDrive0"][files::kSmartGetVersion] = {files::testing::VersionAnswer(1)};
    devices.answers["\\\\.\\PhysicalDrive0"][files::kSmartReceiveDriveData] = {files::testing::CommandOutput(block)};
    files::SetDiskDevices(&devices);

    Global("disk") = Construct("DiskInfo");
    ASSERT_EQ(Global("disk").tag, TAG_NATIVE);
    EXPECT_EQ(Text(Get(Global("disk"), "modelNumber")), "RECORDED MODEL");
    EXPECT_EQ(Text(Get(Global("disk"), "serialNumber")), "SE");
    EXPECT_EQ(Text(Get(Global("disk"), "revisionNumber")), "R1");
    EXPECT_EQ(Text(Get(Global("disk"), "driveType")), "Fixed");
    EXPECT_EQ(Integer(Get(Global("disk"), "bufferSize")), 4096);
    EXPECT_EQ(Integer(Get(Global("disk"), "cylinders")), 16);
    EXPECT_EQ(Integer(Get(Global("disk"), "heads")), 16);
    EXPECT_EQ(Integer(Get(Global("disk"), "sectors")), 63);
    EXPECT_EQ(Text(Call("disk", "toString")), "[object DiskInfo]");

    // Another slot: detection runs again, finds slot 0 only, and the object reads empty.
    Global("other") = Construct("DiskInfo", {Value::Integer(1)});
    ASSERT_EQ(Global("other").tag, TAG_NATIVE);
    EXPECT_EQ(Text(Get(Global("other"), "modelNumber")), "");
    EXPECT_EQ(Text(Get(Global("other"), "driveType")), "");
    EXPECT_EQ(Integer(Get(Global("other"), "cylinders")), 0);
    EXPECT_EQ(Text(Get(Global("disk"), "modelNumber")), "RECORDED MODEL") << "slot 0 kept its disk";
    EXPECT_EQ(Construct("DiskInfo", {Value::Integer(4)}).tag, TAG_NULL);
    Set(Global("disk"), "heads", Value::Integer(1));
    EXPECT_EQ(Integer(Get(Global("disk"), "heads")), 16) << "read-only";
}

} // namespace
} // namespace lumox
