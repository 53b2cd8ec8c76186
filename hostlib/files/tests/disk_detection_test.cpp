// Detection through recorded device answers: the codes and blocks sent, the packet-identify
// command for a device-map bit, the SCSI path when SMART finds nothing, and answers that are
// short, failed or empty.
#include "hostlib/files/disk_detection.h"
#include "hostlib/files/tests/recorded_devices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace lumox::files {
namespace {

using namespace testing;

TEST(DiskDetectionTest, SmartFillsTheSlotWithTheBlockAndSendsTheRegisters) {
    RecordedDevices devices;
    devices.answers["\\\\.\\PhysicalDrive0"][kSmartGetVersion] = {VersionAnswer(0x01)};
    devices.answers["\\\\.\\PhysicalDrive0"][kSmartReceiveDriveData] = {CommandOutput(Block("RECORDED DISK"))};
    const DiskSlots slots = DetectDisks(devices);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->modelNumber, "RECORDED DISK");
    EXPECT_EQ(slots[0]->cylinders, 16u);
    EXPECT_FALSE(slots[1] || slots[2] || slots[3]);
    EXPECT_EQ(devices.open_, 0) << "every device is closed";

    ASSERT_EQ(devices.sent.size(), 2u) << "found by SMART: no SCSI controls";
    EXPECT_EQ(devices.sent[0].code, 0x74080u);
    EXPECT_EQ(devices.sent[0].outputSize, 24u);
    const Sent& identify = devices.sent[1];
    EXPECT_EQ(identify.code, 0x7C088u);
    EXPECT_EQ(identify.outputSize, 16u + 512u);
    const std::vector<std::uint8_t> expected = {0x00, 0x02, 0, 0,                     // buffer size 512
                                                0, 1, 1, 0, 0, 0xA0, 0xEC, 0,         // the registers
                                                0};                                   // drive number
    ASSERT_GE(identify.input.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(identify.input.begin(), identify.input.begin() + 13), expected);
}

TEST(DiskDetectionTest, ADeviceMapBitAsksForPacketIdentifyAndTheOddDriveIsTheSlave) {
    RecordedDevices devices;
    devices.answers["\\\\.\\PhysicalDrive1"][kSmartGetVersion] = {VersionAnswer(0x20)};  // bit 4 + 1
    devices.answers["\\\\.\\PhysicalDrive1"][kSmartReceiveDriveData] = {CommandOutput(Block("CD DRIVE"))};
    const DiskSlots slots = DetectDisks(devices);
    ASSERT_TRUE(slots[1]);
    ASSERT_EQ(devices.sent.size(), 2u);
    EXPECT_EQ(devices.sent[1].input[9], 0xB0) << "drive/head of drive 1";
    EXPECT_EQ(devices.sent[1].input[10], 0xA1) << "packet identify";
    EXPECT_EQ(devices.sent[1].input[12], 1) << "drive number";
}

TEST(DiskDetectionTest, ShortFailedOrEmptyAnswersFillNothing) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> version, data;
    };
    const Case cases[] = {
        {"the version control fails", {}, {CommandOutput(Block("X"))}},
        {"an empty device map", {VersionAnswer(0)}, {CommandOutput(Block("X"))}},
        {"a short version answer", {{1, 0}}, {CommandOutput(Block("X"))}},
        {"the data control fails", {VersionAnswer(1)}, {}},
        {"an answer one byte short", {VersionAnswer(1)}, {std::vector<std::uint8_t>(16 + 511, 0x41)}},
    };
    for (const Case& c : cases) {
        RecordedDevices devices;
        devices.answers["\\\\.\\PhysicalDrive0"][kSmartGetVersion] = c.version;
        devices.answers["\\\\.\\PhysicalDrive0"][kSmartReceiveDriveData] = c.data;
        const DiskSlots slots = DetectDisks(devices);
        EXPECT_FALSE(slots[0] || slots[1] || slots[2] || slots[3]) << c.what;
        EXPECT_EQ(devices.open_, 0) << c.what;
    }
}

TEST(DiskDetectionTest, TheScsiPathRunsWhenSmartFindsNothing) {
    RecordedDevices devices;
    devices.answers["\\\\.\\PhysicalDrive0"][kSmartGetVersion] = {};  // opens, the control fails
    const std::vector<std::uint8_t> answer = CommandOutput(Block("SCSI DISK"), 28);
    const std::vector<std::uint8_t> noModel = CommandOutput(std::vector<std::uint8_t>(512, 0), 28);
    devices.answers["\\\\.\\Scsi1:"][kScsiMiniport] = {noModel, answer};
    const DiskSlots slots = DetectDisks(devices);
    EXPECT_FALSE(slots[2]) << "a block without a model fills nothing";
    ASSERT_TRUE(slots[3]);
    EXPECT_EQ(slots[3]->modelNumber, "SCSI DISK");
    EXPECT_EQ(devices.open_, 0);

    std::vector<Sent> scsi;
    for (const Sent& s : devices.sent) {
        if (s.device == "\\\\.\\Scsi1:") scsi.push_back(s);
    }
    ASSERT_EQ(scsi.size(), 2u);
    for (int drive = 0; drive < 2; ++drive) {
        const std::vector<std::uint8_t>& in = scsi[drive].input;
        EXPECT_EQ(scsi[drive].code, 0x4D008u);
        ASSERT_EQ(in.size(), 28u + 0x211u);
        EXPECT_EQ(scsi[drive].outputSize, in.size());
        EXPECT_EQ(in[0], 0x1C);
        EXPECT_EQ(std::string(in.begin() + 4, in.begin() + 12), "SCSIDISK");
        EXPECT_EQ(in[12] | (in[13] << 8), 10000);
        EXPECT_EQ(in[16] | (in[17] << 8) | (in[18] << 16), 0x1B0501);
        EXPECT_EQ(in[24] | (in[25] << 8), 0x211);
        EXPECT_EQ(in[28 + 10], 0xEC) << "the command register";
        EXPECT_EQ(in[28 + 12], drive) << "the drive number";
    }
}

TEST(DiskDetectionTest, NoDeviceFindsNothing) {
    RecordedDevices devices;
    const DiskSlots slots = DetectDisks(devices);
    EXPECT_FALSE(slots[0] || slots[1] || slots[2] || slots[3]);
    EXPECT_TRUE(devices.sent.empty());
}

} // namespace
} // namespace lumox::files
